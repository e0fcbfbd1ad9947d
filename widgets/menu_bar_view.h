#pragma once

#include "platform/ui/core/view.h"

#include <functional>

namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui

// The white title bar above a section: an orange title at the left, an optional grey detail text
// at the right with an optional arrow after it; a tap on the detail text runs detailLabelTapped
// when it is set. The bar is as high as its title plus 16 points.
class MenuBarView : public ui::View {
    Q_OBJECT

public:
    explicit MenuBarView(const QRectF& frame = {});
    ~MenuBarView() override;

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* detailLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void setTitleColor(const QColor& color);
    // Adds the arrow after the detail text unless it is shown already.
    void showArrow();
    // Removes the detail text and the arrow when both are shown.
    void hideArrowAndContentLabel();

    [[nodiscard]] const std::function<void()>& detailLabelTapped() const { return _detailLabelTapped; }
    void setDetailLabelTapped(std::function<void()> block);

    void updateConstraints() override;

private:
    void handleDetailLabelTapGesture(ui::TapGestureRecognizer* recognizer);
    [[nodiscard]] bool isShown(const ui::View* view) const;
    void updateConstraintsNow();

    ui::Label* _titleLabel = nullptr;
    ui::Label* _detailLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    std::function<void()> _detailLabelTapped;
    ui::TapGestureRecognizer* _detailLabelTap = nullptr;
    bool _didSetupConstraints = false;
    ui::Constraints _trailingConstraints; // follow what is shown
};
