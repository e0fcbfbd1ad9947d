#pragma once

#include "platform/ui/controls/image_view.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class Label;
} // namespace ui
class OrangeButtonView;

// A gift of "我的赠品": the product's picture, name and shop, the "到店领取" marker and the day until
// which it can be collected. An expired gift is dimmed and stamped; each fill sets both to the
// row's state, so a reused cell never keeps an earlier row's stamp.
class MyGiftTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit MyGiftTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                 const QString& reuseIdentifier = {});

    [[nodiscard]] ui::ImageView* mainImageView() const { return _mainImageView; }
    [[nodiscard]] ui::Label* titleLabel() const { return _titleLabel; }
    [[nodiscard]] ui::Label* contentLabel() const { return _contentLabel; }
    [[nodiscard]] ui::ImageView* locationImageView() const { return _locationImageView; }
    [[nodiscard]] OrangeButtonView* wayButtonView() const { return _wayButtonView; }
    [[nodiscard]] ui::Label* effectTimeLabel() const { return _effectTimeLabel; }
    [[nodiscard]] ui::View* blackBackgroundView() const { return _blackBackgroundView.get(); }
    [[nodiscard]] ui::ImageView* expireImageView() const { return _expireImageView.get(); }

    void showBlackBackgroundView();
    void hideBlackBackgroundView();
    void showExpireImage();
    void hideExpireImage();

    void updateConstraints() override;

private:
    ui::ImageView* _mainImageView;
    ui::Label* _titleLabel;
    ui::Label* _contentLabel;
    ui::ImageView* _locationImageView;
    OrangeButtonView* _wayButtonView;
    ui::Label* _effectTimeLabel;
    // Out of the row while it is current: the cell keeps them.
    ui::StrongView<ui::View> _blackBackgroundView;
    ui::StrongView<ui::ImageView> _expireImageView;
    ui::Constraints _constraintsOfBlackBackgroundView;
    ui::Constraints _constraintsOfExpireImage;
    bool _didSetupConstraints = false;
};
