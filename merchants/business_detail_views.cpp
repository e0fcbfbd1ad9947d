/*
 * Builds the parts of the merchant page: the name-and-address block with its phone button, the
 * white section bar, the description panel and the gift table cell. Each subview is created on the
 * first call of its accessor, and later calls return that same object; each constructor calls the
 * accessors so all subviews are made and added at once. Constraints are made once, on the first
 * updateConstraints pass, guarded by a per-view flag, and every pass then hands on to the base
 * class. The cell lays out inside contentView, not on the cell itself.
 */
#include "merchants/business_detail_views.h"

#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"

namespace {

constexpr double kInset = 8;
constexpr double kSmallGap = 4;
constexpr double kTitleFontSize = 14;
constexpr double kTextFontSize = 12;
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;
constexpr QSizeF kClockSize{12, 12};
constexpr QSizeF kLocationSize{12, 16};
constexpr QSizeF kPhoneSize{30, 30};
// Gap from the address to the phone button. The 30-point button sits 16 from the edge, so the
// address text ends 12 + 30 + 16 = 58 points from the block's right side.
constexpr double kAddressToPhone = 12;
constexpr double kPhoneRight = 16;
// Spoken name of the phone button, which shows only an image.
constexpr auto kPhoneName = "拨打商家电话";
constexpr double kOldPriceGap = 12;
constexpr QSizeF kTimeButtonSize{100, 30};

using MerchantViews::forAutoLayout;
using MerchantViews::makeLabel;

} // namespace

BusinessDetailTitleAddressView::BusinessDetailTitleAddressView() {
    setBackgroundColor(MerchantsStyle::white());
    // Calling the accessors here creates every subview and gives it this view as parent, which the
    // later constraints need because they relate siblings to each other and to this view.
    for (ui::View* view : std::initializer_list<ui::View*>{
             titleLabel(), clockImageView(), identificationLabel(), locationImageView(), addressFixLabel(),
             addressLabel(), phoneButton()}) {
        addSubview(view);
    }
}

ui::Label* BusinessDetailTitleAddressView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::boldFont(kTitleFontSize), MerchantsStyle::black(), kHigh);
    }
    return _titleLabel;
}

ui::ImageView* BusinessDetailTitleAddressView::clockImageView() {
    if (!_clockImageView) {
        _clockImageView = forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("clock"))));
    }
    return _clockImageView;
}

ui::Label* BusinessDetailTitleAddressView::identificationLabel() {
    if (!_identificationLabel) {
        _identificationLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::orange());
    }
    return _identificationLabel;
}

ui::ImageView* BusinessDetailTitleAddressView::locationImageView() {
    if (!_locationImageView) {
        _locationImageView =
            forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("LocationYellow"))));
    }
    return _locationImageView;
}

ui::Label* BusinessDetailTitleAddressView::addressFixLabel() {
    if (!_addressFixLabel) {
        _addressFixLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::gray(), kHigh);
        // The fixed prefix is set once at creation; the address itself goes in addressLabel,
        // placed right after the prefix.
        _addressFixLabel->setText(QStringLiteral("地址："));
    }
    return _addressFixLabel;
}

ui::Label* BusinessDetailTitleAddressView::addressLabel() {
    if (!_addressLabel) {
        _addressLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::gray());
        // At most two lines, so a long address ends in an ellipsis on the second line instead of
        // growing the block further.
        _addressLabel->setNumberOfLines(2);
        _addressLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _addressLabel;
}

ui::Button* BusinessDetailTitleAddressView::phoneButton() {
    if (!_phoneButton) {
        _phoneButton = forAutoLayout(new ui::Button(ui::ButtonType::Custom));
        _phoneButton->setImageForState(ui::imageNamed(QStringLiteral("telephone")), ui::ControlStateNormal);
        ui::setAccessibilityLabel(_phoneButton, QString::fromUtf8(kPhoneName));
    }
    return _phoneButton;
}

void BusinessDetailTitleAddressView::updateConstraints() {
    // One-time setup: running it on every pass would add a second copy of each constraint.
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.left.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(clockImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kClockSize);
            // The clock sits 8 points right of the name, centred on it vertically, and
            // identificationLabel follows 4 points further right, level with the name's bottom.
            make.centerY.equalTo(titleLabel());
            make.left.equalTo(titleLabel()->right()).offset(kInset);
        });
        ui::makeConstraints(identificationLabel(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(clockImageView()->right()).offset(kSmallGap);
            make.bottom.equalTo(titleLabel());
        });
        ui::makeConstraints(locationImageView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kLocationSize);
            // The second row starts 4 points below the name, with its icon under the name's left
            // edge.
            make.top.equalTo(titleLabel()->bottom()).offset(kSmallGap);
            make.left.equalTo(titleLabel());
        });
        ui::makeConstraints(addressFixLabel(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(locationImageView()->right()).offset(kSmallGap);
            // Aligned by bottom edge with the 16-point-tall icon, so the prefix sits level with
            // the icon's foot.
            make.bottom.equalTo(locationImageView());
        });
        ui::makeConstraints(addressLabel(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(addressFixLabel()->right());
            make.top.equalTo(addressFixLabel());
            // The address fills the space between the prefix and the phone button. With its bottom
            // pinned 8 above the view's bottom, it closes the vertical chain that runs down from
            // the name, and the block's height comes from that chain.
            make.right.equalTo(phoneButton()->left()).offset(-kAddressToPhone);
            make.bottom.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(phoneButton(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kPhoneSize);
            make.right.equalTo(this).offset(-kPhoneRight);
            // Centred vertically, the button takes no part in setting the block's height.
            make.centerY.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    // Runs on every pass, after the one-time setup; the other views follow the same order.
    ui::View::updateConstraints();
}

BusinessDetailBarView::BusinessDetailBarView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(titleLabel());
    addSubview(contentLabel());
}

ui::Label* BusinessDetailBarView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::boldFont(kTitleFontSize), MerchantsStyle::gray());
    }
    return _titleLabel;
}

ui::Label* BusinessDetailBarView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::orange());
    }
    return _contentLabel;
}

void BusinessDetailBarView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The top and bottom insets give the bar its height, the label's height plus 16: a
        // 17-point label makes a 33-point bar. The centring agrees with what the insets already
        // give.
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(this).offset(kInset);
            make.top.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
            make.centerY.equalTo(this);
        });
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            // The note sits at the right inset on the title's centre line and adds nothing to the
            // bar's height.
            make.centerY.equalTo(titleLabel());
            make.right.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BusinessDetailProfileView::BusinessDetailProfileView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(contentLabel());
}

ui::Label* BusinessDetailProfileView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeLabel(MerchantsStyle::font(kTextFontSize), MerchantsStyle::gray());
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _contentLabel;
}

void BusinessDetailProfileView::updateConstraints() {
    if (!_didSetupConstraints) {
        // Inset 8 on every side, so the panel's height is the description's height plus 16.
        ui::makeConstraints(contentLabel(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(this).inset(kInset); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BusinessDetailGiftTableViewCell::BusinessDetailGiftTableViewCell(ui::TableViewCellStyle style,
                                                                 const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    // The colour and the subviews go on contentView, the view that the constraints below are made
    // against.
    contentView()->setBackgroundColor(MerchantsStyle::white());
    for (ui::View* view : std::initializer_list<ui::View*>{giftImageView(), titleLabel(), moneyLabel(),
                                                           oldMoneyLabel(), timeOrangeView()}) {
        contentView()->addSubview(view);
    }
}

ui::ImageView* BusinessDetailGiftTableViewCell::giftImageView() {
    if (!_giftImageView) {
        _giftImageView = forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("GiftImage"))));
    }
    return _giftImageView;
}

ui::Label* BusinessDetailGiftTableViewCell::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::font(kTitleFontSize), MerchantsStyle::orange());
        _titleLabel->setNumberOfLines(2);
        _titleLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _titleLabel;
}

ui::Label* BusinessDetailGiftTableViewCell::moneyLabel() {
    if (!_moneyLabel) {
        _moneyLabel = makeLabel(MerchantsStyle::font(kTitleFontSize), MerchantsStyle::orange(), kHigh);
    }
    return _moneyLabel;
}

DeleteLineLabel* BusinessDetailGiftTableViewCell::oldMoneyLabel() {
    if (!_oldMoneyLabel) {
        // Built directly, then styled through styleLabel with a font, a colour and the kHigh
        // layout priority, the same kinds of arguments makeLabel receives elsewhere.
        _oldMoneyLabel = new DeleteLineLabel();
        MerchantViews::styleLabel(_oldMoneyLabel, MerchantsStyle::font(kTextFontSize), MerchantsStyle::gray(),
                                  kHigh);
        // Draws the line through the old price.
        _oldMoneyLabel->setIsWithDeleteLine(true);
    }
    return _oldMoneyLabel;
}

OrangeButtonView* BusinessDetailGiftTableViewCell::timeOrangeView() {
    if (!_timeOrangeView) {
        _timeOrangeView = forAutoLayout(new OrangeButtonView());
        // The button's title uses the 12-point text font, smaller than the 14-point name and
        // price.
        _timeOrangeView->orangeButton()->titleLabel()->setFont(MerchantsStyle::font(kTextFontSize));
    }
    return _timeOrangeView;
}

void BusinessDetailGiftTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(giftImageView(), [this, content](ui::ConstraintMaker& make) {
            make.left.equalTo(content).offset(kInset);
            make.top.equalTo(content).offset(kInset);
            make.bottom.equalTo(content).offset(-kInset);
            // Tying width to height makes the picture square, and its height comes from the
            // 8-point top and bottom insets: content 100 high gives an 84 × 84 picture.
            make.width.equalTo(giftImageView()->heightAnchor());
        });
        ui::makeConstraints(titleLabel(), [this, content](ui::ConstraintMaker& make) {
            make.top.equalTo(giftImageView());
            make.left.equalTo(giftImageView()->right()).offset(kInset);
            // The name runs to the right inset and wraps to at most two lines beside the picture.
            make.right.equalTo(content).offset(-kInset);
        });
        ui::makeConstraints(moneyLabel(), [this](ui::ConstraintMaker& make) {
            // The name at the picture's top and the price at its bottom hold the text column to
            // the picture's height.
            make.bottom.equalTo(giftImageView());
            make.left.equalTo(titleLabel());
        });
        ui::makeConstraints(oldMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(moneyLabel());
            // The old price follows 12 points after the price, on the same bottom line.
            make.left.equalTo(moneyLabel()->right()).offset(kOldPriceGap);
        });
        ui::makeConstraints(timeOrangeView(), [content](ui::ConstraintMaker& make) {
            // The on-sale button has a fixed 100 × 30 size in the bottom-right corner, 8 from each
            // edge, and does not depend on the text column.
            make.size.equalTo(kTimeButtonSize);
            make.right.equalTo(content).offset(-kInset);
            make.bottom.equalTo(content).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}
