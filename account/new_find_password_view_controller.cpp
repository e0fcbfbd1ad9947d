/*
 * Runs the first step of password recovery. The hint, phone field, code row and next-step button
 * are built lazily, added to the root view and chained top to bottom, with the next-step button's
 * bottom tied to the root. Each button handler checks its fields, then calls this screen's
 * ResetPasswordModel. The model's success callback reports a step number: the registration check
 * only alerts, or pops back for an unregistered number. A valid code pushes step 2, whose new
 * password returns through handleFinalPassword to the same model. A finished reset pops to the
 * login screen.
 */
#include "account/new_find_password_view_controller.h"

#include "account/account_style.h"
#include "account/form_layout.h"
#include "account/new_find_password_reset_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/reset_password_model.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"
#include "widgets/verify_code_button.h"

namespace {

constexpr double kFieldBelowHintSpacing = 35;
constexpr double kNextStepSpacing = 30;
const QSizeF kNextStepSize{120, 40};

// Passed unchanged to the SignInViewController base with the title and background image name; its
// third entry is left empty, as in step 1 of registration.
constexpr SignInViewController::Lift kLift{-120, -190, std::nullopt};

// The hint in two lines, the second indented under the first; the quotation marks around
// "下一步" come from another face.
ui::AttributedString recoveryHint() {
    // Both quote characters sit in this line: “ at index 22 and ” at index 26 of its 28
    // characters.
    const QString firstLine = QStringLiteral("温馨提示：请输入手机号码和收到的验证码，点击“下一步”，");
    // The hint starts with firstLine, so an index found in firstLine is also an index in hint. The
    // full string is 28 + 1 + 20 + 6 = 55 characters.
    ui::AttributedString hint(firstLine + QLatin1Char('\n') + QString(20, QLatin1Char(' ')) +
                              QStringLiteral("重新设定密码"));
    hint.addFont(AccountStyle::lightFont(AccountStyle::kRecoveryHintFontSize), 0, hint.length());
    // Runs after the whole-string font, so the quote font replaces it at just those two
    // one-character positions.
    for (const QChar quote : {QChar(0x201C), QChar(0x201D)}) {
        hint.addFont(AccountStyle::quoteFont(AccountStyle::kRecoveryHintFontSize),
                     int(firstLine.indexOf(quote)), 1);
    }
    hint.addForegroundColor(AccountStyle::hintGray(), 0, hint.length());
    hint.setLineHeightMultiple(AccountStyle::kRecoveryHintLineHeightMultiple);
    return hint;
}

} // namespace

NewFindPasswordViewController::NewFindPasswordViewController()
    : SignInViewController(QStringLiteral("找回密码"), QStringLiteral("register_background"), kLift) {}

ui::Label* NewFindPasswordViewController::mentionLabel() {
    // QPointer turns null once the label is destroyed, so a later call builds and configures a
    // fresh label rather than returning a dangling pointer.
    if (!_mentionLabel) {
        _mentionLabel = new ui::Label;
        _mentionLabel->setNumberOfLines(0);
        _mentionLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
        _mentionLabel->setAttributedText(recoveryHint());
        _mentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mentionLabel;
}

InputTextField* NewFindPasswordViewController::mobileTextField() {
    if (!_mobileTextField) {
        _mobileTextField = makeInputTextField(QStringLiteral("请输入手机号码"));
        _mobileTextField->setKeyboardType(ui::KeyboardType::PhonePad);
    }
    return _mobileTextField;
}

InputTextField* NewFindPasswordViewController::verifyCodeTextField() {
    if (!_verifyCodeTextField) {
        _verifyCodeTextField = makeInputTextField(QStringLiteral("请输入收到的验证码"));
    }
    return _verifyCodeTextField;
}

VerifyCodeButton* NewFindPasswordViewController::verifyCodeButton() {
    if (!_verifyCodeButton) {
        _verifyCodeButton = new VerifyCodeButton;
        _verifyCodeButton->setButtonTitle(QStringLiteral("获取验证码"));
        _verifyCodeButton->setButtonClicked(weakly(&NewFindPasswordViewController::handleVerifyCodeButton));
        _verifyCodeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _verifyCodeButton;
}

RoundCornerButton* NewFindPasswordViewController::nextStepButton() {
    if (!_nextStepButton) {
        _nextStepButton = new RoundCornerButton;
        _nextStepButton->setButtonTitle(QStringLiteral("下一步"));
        _nextStepButton->setOrangeBGAndWhiteTitle();
        _nextStepButton->setTitleFontSize(AccountStyle::kActionTitleFontSize);
        _nextStepButton->setButtonCornerRadius(AccountStyle::kFormButtonCornerRadius);
        _nextStepButton->setButtonClicked(weakly(&NewFindPasswordViewController::handleNextStepButton));
        _nextStepButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _nextStepButton;
}

ResetPasswordModel& NewFindPasswordViewController::resetPasswordModel() {
    // Built on first use, with both callbacks registered once. Every later request from this
    // screen goes through this same model object.
    if (!_resetPasswordModel) {
        _resetPasswordModel = std::make_shared<ResetPasswordModel>();
        _resetPasswordModel->setOnSuccess(
            weakly(&NewFindPasswordViewController::handleResetPasswordModelOnSuccessInfoDict));
        _resetPasswordModel->setOnFailure(
            weakly(&NewFindPasswordViewController::handleResetPasswordModelOnFailure));
    }
    return *_resetPasswordModel;
}

void NewFindPasswordViewController::addFormViews(ui::View* root) {
    root->addSubview(mentionLabel());
    root->addSubview(mobileTextField());
    root->addSubview(verifyCodeTextField());
    root->addSubview(verifyCodeButton());
    root->addSubview(nextStepButton());
}

ui::ConstraintPtr NewFindPasswordViewController::installFormConstraints(ui::View* root) {
    // The hint is only centred horizontally. Its vertical place follows from the chain below it,
    // which ends at the root's bottom.
    ui::makeConstraints(mentionLabel(), [root](ui::ConstraintMaker& make) { make.centerX.equalTo(root); });
    FormLayout::pinToSides(mobileTextField(), root);
    ui::makeConstraints(mobileTextField(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(mentionLabel()->bottom()).offset(kFieldBelowHintSpacing);
    });
    // Puts the code field and code button on one row under the phone field. The next-step button
    // then lines up with the code button's bottom and trailing edges.
    FormLayout::placeCodeRow(verifyCodeTextField(), verifyCodeButton(), mobileTextField());
    ui::ConstraintPtr anchoring;
    ui::makeConstraints(nextStepButton(), [&](ui::ConstraintMaker& make) {
        make.size.equalTo(kNextStepSize);
        make.top.equalTo(verifyCodeButton()->bottom()).offset(kNextStepSpacing);
        make.trailing.equalTo(verifyCodeButton()->trailing());
        // The only constraint tied to root's bottom. It starts at restingConstant() and is the
        // constraint this method returns.
        anchoring = make.bottom.equalTo(root->bottom()).offset(restingConstant()).constraint();
    });
    return anchoring;
}

void NewFindPasswordViewController::handleVerifyCodeButton() {
    const QString mobile = mobileTextField()->text();
    // An empty number stops here, before startTiming, so the countdown runs only when a request is
    // actually made.
    if (mobile.isEmpty()) {
        showAlert(QStringLiteral("请输入手机号码"));
        return;
    }
    verifyCodeButton()->startTiming();
    resetPasswordModel().validatePhoneRegisteredWithPhoneNumber(mobile);
}

void NewFindPasswordViewController::handleNextStepButton() {
    const QString mobile = mobileTextField()->text();
    const QString code = verifyCodeTextField()->text();
    // The phone is checked before the code, so with both empty only the phone alert appears.
    if (mobile.isEmpty()) {
        showAlert(QStringLiteral("请输入手机号码"));
        return;
    }
    if (code.isEmpty()) {
        showAlert(QStringLiteral("请输入验证码"));
        return;
    }
    resetPasswordModel().validateVerifyCodeWithPhoneVerifyCode(mobile, code);
}

void NewFindPasswordViewController::handleResetPasswordModelOnSuccessInfoDict(int step,
                                                                              const QVariantMap& info) {
    // Without a navigation controller the whole result is dropped, including the alerts of the
    // registration check.
    ui::NavigationController* navigation = navigationController();
    if (!navigation) {
        return;
    }
    switch (step) {
    // For an unregistered number: alert, then go back one screen. For a registered one: confirm
    // the SMS, or show the server's MsgSendTip text when isMsgSended is false.
    case ResetPasswordModel::kStepRegistrationChecked:
        if (!foundation::boolValue(info.value(QStringLiteral("isRegistered")))) {
            showAlert(QStringLiteral("该手机号尚未注册"));
            navigation->popViewController(true);
        } else if (foundation::boolValue(info.value(QStringLiteral("isMsgSended")))) {
            showAlert(QStringLiteral("验证码已发送，请注意查收"));
        } else {
            showAlert(foundation::textOf(info.value(QStringLiteral("MsgSendTip"))));
        }
        break;
    case ResetPasswordModel::kStepCodeValid: {
        // A new step-2 screen is made for each valid code. Its callback routes the new password
        // back to this screen's handleFinalPassword.
        auto reset = ui::ViewController::create<NewFindPasswordResetViewController>();
        reset->setPasswordReset(weakly(&NewFindPasswordViewController::handleFinalPassword));
        navigation->pushViewController(reset, true);
        break;
    }
    case ResetPasswordModel::kStepPasswordReset:
        // Shows the server's msg text, then unwinds the stack past the recovery screens to the
        // login screen.
        showAlert(foundation::textOf(info.value(QStringLiteral("msg"))));
        popToLoginScreen();
        break;
    default:
        break;
    }
}

void NewFindPasswordViewController::handleResetPasswordModelOnFailure(const QString& message) {
    showAlert(message);
}

void NewFindPasswordViewController::handleFinalPassword(const QString& password) {
    // A later success report with kStepPasswordReset is the case that pops back to login.
    resetPasswordModel().updateLoginPassword(password);
}

void NewFindPasswordViewController::popToLoginScreen() {
    // The login screen is held weakly. If it is gone, or there is no navigation controller,
    // nothing is popped and this screen stays.
    const auto login = loginViewController();
    if (ui::NavigationController* navigation = navigationController(); navigation && login) {
        navigation->popToViewController(login.get(), true);
    }
}
