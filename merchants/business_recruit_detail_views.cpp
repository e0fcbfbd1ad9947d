/*
 * Builds the two kinds of view in a job detail page: labelled rows and the head. Each subview is
 * made by its getter on the first call, so getters may be called in any order and keep returning
 * the same object. A row adds its title and content when it is built. The licence note, the
 * profile button and the arrow join only through showBusinessLicense and showArrow.
 * updateConstraints lays out, once, whichever extras are present on its first run. Taps on the
 * arrow or the profile button reach the business block, and taps on the content reach the content
 * block with the label's text.
 */
#include "merchants/business_recruit_detail_views.h"

#include "merchants/merchant_views.h"
#include "merchants/merchants_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

constexpr double kInset = 8;
constexpr double kTitleWidth = 80;
constexpr double kTitleToContent = 4;
constexpr double kRowFontSize = 12;
constexpr double kLicenceFontSize = 10;
constexpr double kHeadFontSize = 14;
constexpr double kTitleToReleaseTime = 12;
constexpr QSizeF kArrowSize{9, 12};
constexpr auto kProfileName = "查看商家简介";
constexpr QSizeF kSpeakerSize{19, 19};
constexpr double kHigh = ui::kLayoutPriorityDefaultHigh;

using MerchantViews::forAutoLayout;
using MerchantViews::makeLabel;

} // namespace

BusinessRecruitDetailContentView::BusinessRecruitDetailContentView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(titleLabel());
    addSubview(contentLabel());
    // The block runs only once a tap has ended, and it reads the label's text at that moment, so
    // it gets whatever text was last set.
    _contentTap = new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* recognizer) {
        if (recognizer->state() == ui::GestureRecognizerState::Ended && _handleContentTapGesture) {
            _handleContentTapGesture(contentLabel()->text());
        }
    });
    _contentTap->addToView(contentLabel());
    // Starts disabled, and setHandleContentTapGesture turns it on when a block is given.
    _contentTap->setEnabled(false);
}

// Without a block a tap on the content does nothing, and the content is not offered as a button.
void BusinessRecruitDetailContentView::setHandleContentTapGesture(std::function<void(const QString&)> block) {
    _handleContentTapGesture = std::move(block);
    // An empty std::function converts to false, so passing {} turns the recognizer off again.
    _contentTap->setEnabled(bool(_handleContentTapGesture));
}

ui::Label* BusinessRecruitDetailContentView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = makeLabel(MerchantsStyle::font(kRowFontSize), MerchantsStyle::gray(), kHigh);
    }
    return _titleLabel;
}

ui::Label* BusinessRecruitDetailContentView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeLabel(MerchantsStyle::font(kRowFontSize), MerchantsStyle::gray());
        // Zero lines lets the content wrap over as many lines as it needs. The row's height
        // follows it through the content's bottom constraint.
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        // Lets the tap recognizer attached to this label receive touches.
        _contentLabel->setUserInteractionEnabled(true);
    }
    return _contentLabel;
}

ui::Button* BusinessRecruitDetailContentView::arrowButton() {
    if (!_arrowButton) {
        _arrowButton = forAutoLayout(new ui::Button(ui::ButtonType::Custom));
        _arrowButton->setImageForState(ui::imageNamed(QStringLiteral("ArrowRight")), ui::ControlStateNormal);
        ui::setAccessibilityLabel(_arrowButton, QString::fromUtf8(kProfileName));
        // The arrow and the profile button both go through handleBusinessProfile, so one block
        // serves both.
        _arrowButton->addActionForControlEvents([this] { handleBusinessProfile(); },
                                                ui::ControlEventTouchUpInside);
    }
    return _arrowButton;
}

ui::Label* BusinessRecruitDetailContentView::businessLicenseLabel() {
    if (!_businessLicenseLabel) {
        _businessLicenseLabel =
            makeLabel(MerchantsStyle::font(kLicenceFontSize), MerchantsStyle::licenceGreen(), kHigh);
        _businessLicenseLabel->setText(QStringLiteral("营业执照已认证"));
    }
    return _businessLicenseLabel;
}

ui::Button* BusinessRecruitDetailContentView::seekBusinessProfileButton() {
    if (!_seekBusinessProfileButton) {
        _seekBusinessProfileButton = forAutoLayout(new ui::Button(ui::ButtonType::System));
        _seekBusinessProfileButton->setTitleForState(QStringLiteral("点击查看商家简介"),
                                                     ui::ControlStateNormal);
        _seekBusinessProfileButton->setTitleColorForState(MerchantsStyle::gray(), ui::ControlStateNormal);
        _seekBusinessProfileButton->titleLabel()->setFont(MerchantsStyle::font(kLicenceFontSize));
        _seekBusinessProfileButton->addActionForControlEvents([this] { handleBusinessProfile(); },
                                                              ui::ControlEventTouchUpInside);
    }
    return _seekBusinessProfileButton;
}

void BusinessRecruitDetailContentView::handleBusinessProfile() {
    if (_handleBusiness) {
        _handleBusiness();
    }
}

void BusinessRecruitDetailContentView::setContentLabelColor(const QColor& color) {
    contentLabel()->setTextColor(color);
}

void BusinessRecruitDetailContentView::showBusinessLicense() {
    // Checking the superview makes repeated calls harmless, and the note and the profile button
    // are always added together.
    if (!businessLicenseLabel()->superview()) {
        addSubview(businessLicenseLabel());
        addSubview(seekBusinessProfileButton());
    }
}

void BusinessRecruitDetailContentView::showArrow() {
    if (!arrowButton()->superview()) {
        addSubview(arrowButton());
    }
}

void BusinessRecruitDetailContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The extras are read only on this first pass. showArrow and showBusinessLicense must be
        // called before it, because views added later get no constraints here.
        const bool withArrow = _arrowButton && _arrowButton->superview();
        const bool withLicence = _businessLicenseLabel && _businessLicenseLabel->superview();
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kInset);
            make.left.equalTo(this).offset(kInset);
            make.width.equalTo(kTitleWidth);
        });
        ui::makeConstraints(contentLabel(), [this, withArrow, withLicence](ui::ConstraintMaker& make) {
            // With the title 8 points in and 80 wide, the content starts 8 + 80 + 4 = 92 points
            // from the left edge.
            make.left.equalTo(titleLabel()->right()).offset(kTitleToContent);
            make.top.equalTo(titleLabel());
            if (withArrow) {
                // With the 9-point arrow 8 points in from the right, the content ends 8 + 9 + 8 =
                // 25 points from the right edge.
                make.right.equalTo(arrowButton()->left()).offset(-kInset);
            } else {
                make.right.equalTo(this).offset(-kInset);
            }
            if (withLicence) {
                // The licence line then sits 8 points below the content and 8 above the bottom, so
                // the row is 8 + content + 8 + licence + 8 points tall.
                make.bottom.equalTo(businessLicenseLabel()->top()).offset(-kInset);
            } else {
                make.bottom.equalTo(this).offset(-kInset);
            }
        });
        if (withArrow) {
            ui::makeConstraints(arrowButton(), [this](ui::ConstraintMaker& make) {
                make.size.equalTo(kArrowSize);
                make.centerY.equalTo(titleLabel());
                make.right.equalTo(this).offset(-kInset);
            });
        }
        if (withLicence) {
            ui::makeConstraints(businessLicenseLabel(), [this](ui::ConstraintMaker& make) {
                make.left.equalTo(contentLabel());
                make.bottom.equalTo(this).offset(-kInset);
            });
            ui::makeConstraints(seekBusinessProfileButton(), [this](ui::ConstraintMaker& make) {
                // The profile button follows the licence note 8 points to its right, centred on it
                // vertically.
                make.left.equalTo(businessLicenseLabel()->right()).offset(kInset);
                make.centerY.equalTo(businessLicenseLabel());
            });
        }
        _didSetupConstraints = true;
    }
    // The base implementation runs after this view's constraints, on every pass, not only the
    // first.
    ui::View::updateConstraints();
}

BusinessRecruitDetailHeadView::BusinessRecruitDetailHeadView() {
    setBackgroundColor(MerchantsStyle::white());
    addSubview(speakerImageView());
    addSubview(headLabel());
    addSubview(releaseTimeLabel());
}

ui::ImageView* BusinessRecruitDetailHeadView::speakerImageView() {
    if (!_speakerImageView) {
        _speakerImageView = forAutoLayout(new ui::ImageView(ui::imageNamed(QStringLiteral("speaker"))));
    }
    return _speakerImageView;
}

ui::Label* BusinessRecruitDetailHeadView::headLabel() {
    if (!_headLabel) {
        _headLabel = makeLabel(MerchantsStyle::font(kHeadFontSize), MerchantsStyle::orange());
    }
    return _headLabel;
}

ui::Label* BusinessRecruitDetailHeadView::releaseTimeLabel() {
    if (!_releaseTimeLabel) {
        _releaseTimeLabel = makeLabel(MerchantsStyle::font(kHeadFontSize), MerchantsStyle::gray());
    }
    return _releaseTimeLabel;
}

void BusinessRecruitDetailHeadView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(speakerImageView(), [this](ui::ConstraintMaker& make) {
            // The 19 by 19 speaker sits 8 points in from the top and left, so the head label
            // starts 8 + 19 + 8 = 35 points in and is centred on the icon.
            make.size.equalTo(kSpeakerSize);
            make.left.equalTo(this).offset(kInset);
            make.top.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(headLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(speakerImageView());
            make.left.equalTo(speakerImageView()->right()).offset(kInset);
            make.right.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(releaseTimeLabel(), [this](ui::ConstraintMaker& make) {
            // The release time is right-aligned 12 points under the head label. Its bottom
            // constraint makes the head view end 8 points below it.
            make.top.equalTo(headLabel()->bottom()).offset(kTitleToReleaseTime);
            make.right.equalTo(this).offset(-kInset);
            make.bottom.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
