#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/core/view.h"

#include <QPointer>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One button of the goods list's filter bar: its text centred, a small down arrow at the
// bottom-right corner (tag 10).
class SnatchGoodsView : public ui::Control {
    Q_OBJECT

public:
    static constexpr int kArrowTag = 10;

    explicit SnatchGoodsView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* filterLabel() const { return _filterLabel; }
    void hideArrow();

    void updateConstraints() override;

private:
    QPointer<ui::Label> _filterLabel;
    bool _didSetupConstraints = false;
};

// The bar above the goods list: three equal buttons, "全部分类", "全省" and "智能排序"; the last
// shows no arrow.
class SnatchGoodsFilterViews : public ui::View {
    Q_OBJECT

public:
    explicit SnatchGoodsFilterViews(const QRectF& frame = {});

    [[nodiscard]] SnatchGoodsView* snatchGoodsFilterViewLeft() const { return _snatchGoodsFilterViewLeft; }
    [[nodiscard]] SnatchGoodsView* snatchGoodsFilterViewMiddle() const {
        return _snatchGoodsFilterViewMiddle;
    }
    [[nodiscard]] SnatchGoodsView* snatchGoodsFilterViewRight() const { return _snatchGoodsFilterViewRight; }

    void updateConstraints() override;

private:
    QPointer<SnatchGoodsView> _snatchGoodsFilterViewLeft;
    QPointer<SnatchGoodsView> _snatchGoodsFilterViewMiddle;
    QPointer<SnatchGoodsView> _snatchGoodsFilterViewRight;
    bool _didSetupConstraints = false;
};
