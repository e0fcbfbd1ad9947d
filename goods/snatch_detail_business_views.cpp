/*
 * Builds the merchant section of the goods detail page. There is a profile block with the
 * merchant's title, distance and address, a transparent tap area over its left part with an arrow
 * beside it, and a phone button. There is also a recruit bar with two-line text and an arrow
 * button. The icon-only buttons get accessibility labels so they can be read out. The recruit
 * bar's arrow forwards each tap to the callback stored in _arrowClick, and with none stored a tap
 * does nothing. Constraints in both classes are installed once, behind a flag.
 */
#include "goods/snatch_detail_business_views.h"

#include "goods/block_label.h"
#include "goods/goods_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr double kInset = 8;
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;
constexpr double kTitleFontSize = 14;
constexpr double kDetailFontSize = 12;

// These are the gap from the address to the phone button, the width of the tap area and how far
// the arrow reaches past that area's trailing edge.
constexpr double kAddressToPhone = 12;
constexpr double kClickZoneWidth = 250;
constexpr double kArrowBeyondZone = 14;
constexpr QSizeF kArrowSize{6, 8};
constexpr QSizeF kPhoneSize{20, 20};
constexpr QSizeF kRecruitArrowSize{9, 12};

// What the row's icons are read out as.
constexpr auto kPhoneName = "拨打商家电话";
constexpr auto kMerchantName = "查看商家详情";
constexpr auto kRecruitName = "查看商家招聘";

} // namespace

SnatchDetailBusinessProfileView::SnatchDetailBusinessProfileView() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(titleLabel());
    addSubview(addressLabel());
    addSubview(distanceLabel());
    addSubview(arrowImageView());
    addSubview(clickZoneView());
    addSubview(phoneButton());
}

ui::Label* SnatchDetailBusinessProfileView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeBlockLabel(GoodsStyle::font(kTitleFontSize), GoodsStyle::gray());
    }
    return _titleLabel;
}

ui::Label* SnatchDetailBusinessProfileView::addressLabel() {
    if (!_addressLabel) {
        _addressLabel = makeBlockLabel(GoodsStyle::font(kDetailFontSize), GoodsStyle::gray());
        // The address is limited to two lines, with the end cut off, so a long address cannot make
        // the block taller than two lines.
        _addressLabel->setNumberOfLines(2);
        _addressLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _addressLabel;
}

ui::Label* SnatchDetailBusinessProfileView::distanceLabel() {
    if (!_distanceLabel) {
        // The distance label is passed the high priority, unlike the title, so that the distance
        // keeps its width while the title gives way.
        _distanceLabel = makeBlockLabel(GoodsStyle::font(kDetailFontSize), GoodsStyle::gray(), kHigh);
    }
    return _distanceLabel;
}

ui::Button* SnatchDetailBusinessProfileView::phoneButton() {
    if (!_phoneButton) {
        _phoneButton = new ui::Button(ui::ButtonType::Custom);
        _phoneButton->setImageForState(ui::imageNamed(QStringLiteral("telephone")), ui::ControlStateNormal);
        ui::setAccessibilityLabel(_phoneButton, QString::fromUtf8(kPhoneName));
        _phoneButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _phoneButton;
}

ui::Button* SnatchDetailBusinessProfileView::clickZoneView() {
    if (!_clickZoneView) {
        // The tap area is a clear button laid over the title, distance and address. It is what the
        // merchant-detail label describes.
        _clickZoneView = new ui::Button(ui::ButtonType::Custom);
        _clickZoneView->setBackgroundColor(GoodsStyle::clear());
        ui::setAccessibilityLabel(_clickZoneView, QString::fromUtf8(kMerchantName));
        _clickZoneView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _clickZoneView;
}

ui::ImageView* SnatchDetailBusinessProfileView::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("MoreIcon")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

void SnatchDetailBusinessProfileView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            // The title runs from the leading inset up to 8 points before the distance.
            make.trailing.equalTo(distanceLabel()->leading()).offset(-kInset);
        });
        ui::makeConstraints(distanceLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(titleLabel());
            // The distance ends where the tap area ends, 8 + 250 = 258 points from the leading
            // edge.
            make.trailing.equalTo(clickZoneView());
        });
        ui::makeConstraints(addressLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(titleLabel());
            make.top.equalTo(titleLabel()->bottom()).offset(kInset);
            make.trailing.equalTo(phoneButton()->leading()).offset(-kAddressToPhone);
            // The address sets the block's bottom, so the height is 8 + title + 8 + address + 8.
            make.bottom.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(clickZoneView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
            // The tap area has a fixed width and is not tied to the view's width.
            make.width.equalTo(kClickZoneWidth);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(addressLabel());
            // The arrow sits beside the first line of the address, its trailing edge 14 points
            // past the tap area, that is at 272 points.
            make.trailing.equalTo(clickZoneView()->trailing()).offset(kArrowBeyondZone);
            make.size.equalTo(kArrowSize);
        });
        ui::makeConstraints(phoneButton(), [this](ui::ConstraintMaker& make) {
            // The phone button is centred vertically and sits at the far right. The address stops
            // 12 points before it.
            make.centerY.equalTo(this);
            make.size.equalTo(kPhoneSize);
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

SnatchDetailBusinessRecruitBar::SnatchDetailBusinessRecruitBar() {
    setBackgroundColor(GoodsStyle::white());
    addSubview(textLabel());
    addSubview(arrowButton());
}

ui::Label* SnatchDetailBusinessRecruitBar::textLabel() {
    if (!_textLabel) {
        _textLabel = makeBlockLabel(GoodsStyle::font(kDetailFontSize), GoodsStyle::orange());
        _textLabel->setNumberOfLines(2);
        _textLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _textLabel;
}

ui::Button* SnatchDetailBusinessRecruitBar::arrowButton() {
    if (!_arrowButton) {
        _arrowButton = new ui::Button(ui::ButtonType::Custom);
        _arrowButton->setImageForState(ui::imageNamed(QStringLiteral("ArrowRight")), ui::ControlStateNormal);
        ui::setAccessibilityLabel(_arrowButton, QString::fromUtf8(kRecruitName));
        _arrowButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The lambda captures this so that a tap reaches handleArrowButton on this bar.
        _arrowButton->addActionForControlEvents([this] { handleArrowButton(_arrowButton); },
                                                ui::ControlEventTouchUpInside);
    }
    return _arrowButton;
}

void SnatchDetailBusinessRecruitBar::handleArrowButton(ui::Button* /*button*/) {
    // The callback is copied before it is called, so it can replace _arrowClick while running
    // without destroying itself. An empty callback is skipped.
    if (const auto arrowClick = _arrowClick) {
        arrowClick();
    }
}

void SnatchDetailBusinessRecruitBar::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(textLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.leading.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(arrowButton(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(this).offset(-kInset);
            // The arrow sits 8 points after the text and 8 in from the trailing edge. The text's
            // width is what is left of the bar's width: width − 8 − 8 − 9 − 8.
            make.leading.equalTo(textLabel()->trailing()).offset(kInset);
            make.centerY.equalTo(textLabel());
            // The bar's height comes from the text's insets, and the 9 × 12 arrow centres on the
            // text.
            make.size.equalTo(kRecruitArrowSize);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
