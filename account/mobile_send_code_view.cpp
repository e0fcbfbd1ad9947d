/*
 * Builds the SMS-code row: a bordered code entry held at 100 by 30 and centred in the row, with
 * the send button from AccountScreen after it. The constructor styles the entry and adds both
 * views. Layout is installed once, on the first constraint pass.
 */
#include "account/mobile_send_code_view.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"

namespace {
constexpr QSizeF kEntrySize{100, 30};
constexpr double kEntryBorderWidth = 0.5;
constexpr double kMargin = 8;
constexpr auto kCodeName = "验证码";
} // namespace

MobileSendCodeView::MobileSendCodeView(const QRectF& frame)
    : ui::View(frame)
    , _verifyCodeTextField(new ui::TextField)
    , _sendVerifyCodeButton(AccountScreen::makeOrangeButtonView(QStringLiteral("发送验证码"))) {
    setBackgroundColor(AccountStyle::rowBackground());
    _verifyCodeTextField->setBorderStyle(ui::TextBorderStyle::None);
    // The outline comes from the colour and width set here and from the border style, which is
    // None.
    _verifyCodeTextField->setBorderColor(AccountStyle::captionLightGray());
    _verifyCodeTextField->setBorderWidth(kEntryBorderWidth);
    _verifyCodeTextField->setTranslatesAutoresizingMaskIntoConstraints(false);
    // No label or placeholder says what goes in; the button beside it must not name it.
    ui::setAccessibilityLabel(_verifyCodeTextField, QString::fromUtf8(kCodeName));
    addSubview(_verifyCodeTextField);
    addSubview(_sendVerifyCodeButton);
}

void MobileSendCodeView::updateConstraints() {
    // The flag limits installation to the first pass, so repeated passes do not add these
    // constraints again.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_verifyCodeTextField, [this](ui::ConstraintMaker& make) {
            make.center.equalTo(this);
            make.width.equalTo(kEntrySize.width());
            make.height.equalTo(kEntrySize.height());
        });
        // In a 320-point row the centred entry spans 110 to 210. The button then runs from 218 to
        // the row's trailing edge less 8, which is 312, so it is 94 points wide and its bottom
        // lines up with the entry's.
        ui::makeConstraints(_sendVerifyCodeButton, [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(_verifyCodeTextField->trailing()).offset(kMargin);
            make.trailing.equalTo(this).offset(-kMargin);
            make.bottom.equalTo(_verifyCodeTextField->bottom());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
