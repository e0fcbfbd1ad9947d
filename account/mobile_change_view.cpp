/*
 * Builds one input row, a caption label with an entry field to its right, styled once in the
 * constructor and laid out once on the first constraint pass. The entry decides where the row's
 * content sits vertically, and the caption follows it. The caption and the entry are reached
 * through the header's getters, and the caller sets their text.
 */
#include "account/mobile_change_view.h"

#include "account/account_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kMargin = 8;
constexpr double kEntryWidth = 220;
} // namespace

MobileChangeView::MobileChangeView(const QRectF& frame)
    : ui::View(frame)
    , _mobilePhoneLabel(new ui::Label)
    , _mobilePhoneTextField(new ui::TextField) {
    setBackgroundColor(AccountStyle::rowBackground());
    _mobilePhoneLabel->setTextColor(AccountStyle::captionLightGray());
    _mobilePhoneLabel->setFont(AccountStyle::systemFont(AccountStyle::kRowFontSize));
    // High horizontal hugging holds the caption at its text width, while the entry's low hugging
    // marks it as the side meant to yield.
    _mobilePhoneLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    _mobilePhoneLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_mobilePhoneLabel);

    _mobilePhoneTextField->setBorderStyle(ui::TextBorderStyle::None);
    _mobilePhoneTextField->setBackground(ui::imageNamed(QStringLiteral("TextFieldBG")));
    _mobilePhoneTextField->setSecureTextEntry(true);
    _mobilePhoneTextField->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow,
                                                            ui::Axis::Horizontal);
    _mobilePhoneTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_mobilePhoneTextField);
}

void MobileChangeView::updateConstraints() {
    // The flag limits constraint installation to the first pass, so later passes do not install
    // the same constraints again.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_mobilePhoneLabel, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kMargin);
            // The caption has no vertical constraint of its own and follows the entry, which is
            // placed only by its bottom edge.
            make.centerY.equalTo(_mobilePhoneTextField);
        });
        ui::makeConstraints(_mobilePhoneTextField, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_mobilePhoneLabel->trailing()).offset(kMargin);
            make.trailing.equalTo(this).offset(-kMargin);
            make.bottom.equalTo(this).offset(-kMargin);
            // For all four horizontal constraints to hold, the row must be 8 + caption + 8 + 220 +
            // 8 wide. With a 60-point caption that comes to 304 points.
            make.width.equalTo(kEntryWidth);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
