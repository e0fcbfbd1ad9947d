/*
 * Runs the password-change form: three rows, a hint and a save button, laid out by the base class
 * helpers. The button calls changePassword, which checks the entries, reads the stored user info,
 * sends the old and new passwords with the token, and passes the reply to
 * handleReceivedInfoWithInfoDict. That method stores the new password only when the reply
 * succeeds.
 */
#include "account/change_login_password_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "account/mobile_change_view.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kHintTop = 8;
constexpr double kHintLeading = 8;
constexpr double kButtonTop = 25;
constexpr QSizeF kButtonSize{200, 30};

} // namespace

ChangeLoginPasswordViewController::ChangeLoginPasswordViewController()
    : AccountFormViewController(QStringLiteral("修改登陆密码")) {}

void ChangeLoginPasswordViewController::viewDidLoad() {
    AccountFormViewController::viewDidLoad();
    // Selects the endpoint on the shared model when the view loads.
    apiModel().APIModifyLoginPassword();
}

MobileChangeView* ChangeLoginPasswordViewController::makeRow(const QString& caption) {
    auto* row = new MobileChangeView;
    row->mobilePhoneLabel()->setText(caption);
    // The controller becomes each field's delegate, so the return key hides the keyboard through
    // textFieldShouldReturn.
    row->mobilePhoneTextField()->setDelegate(this);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

MobileChangeView* ChangeLoginPasswordViewController::currentPasswordChangeView() {
    // The getter creates the row only while the QPointer is null, so each call returns the same
    // row until that row is destroyed.
    if (!_currentPasswordChangeView) {
        _currentPasswordChangeView = makeRow(QStringLiteral("当前密码"));
    }
    return _currentPasswordChangeView;
}

MobileChangeView* ChangeLoginPasswordViewController::passwordChangeView() {
    if (!_passwordChangeView) {
        _passwordChangeView = makeRow(QStringLiteral("新密码"));
    }
    return _passwordChangeView;
}

MobileChangeView* ChangeLoginPasswordViewController::confirmPasswordChangeView() {
    if (!_confirmPasswordChangeView) {
        _confirmPasswordChangeView = makeRow(QStringLiteral("确认新密码"));
    }
    return _confirmPasswordChangeView;
}

ui::Label* ChangeLoginPasswordViewController::attentionLabel() {
    if (!_attentionLabel) {
        _attentionLabel = new ui::Label;
        _attentionLabel->setText(QStringLiteral("密码长度至少6个字符，最多32个字符"));
        _attentionLabel->setFont(AccountStyle::systemFont(AccountStyle::kHintFontSize));
        _attentionLabel->setTextColor(AccountStyle::hintOrange());
        _attentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _attentionLabel;
}

OrangeButtonView* ChangeLoginPasswordViewController::orangeButtonView() {
    if (!_orangeButtonView) {
        _orangeButtonView =
            AccountScreen::makeOrangeButtonView(QStringLiteral("保存并使用"), [this] { changePassword(); });
    }
    return _orangeButtonView;
}

void ChangeLoginPasswordViewController::addFormViews(ui::View* root) {
    root->addSubview(currentPasswordChangeView());
    root->addSubview(passwordChangeView());
    root->addSubview(confirmPasswordChangeView());
    root->addSubview(attentionLabel());
    root->addSubview(orangeButtonView());
}

void ChangeLoginPasswordViewController::installFormConstraints(ui::View* root) {
    // Three rows of 50: the current-password row, the new-password row and the confirmation row,
    // from top to bottom.
    stackRowsBelowTopLayoutGuide(
        {currentPasswordChangeView(), passwordChangeView(), confirmPasswordChangeView()}, kRowHeight);
    ui::makeConstraints(attentionLabel(), [this, root](ui::ConstraintMaker& make) {
        // The hint sits 8 below the confirmation row and 8 in from the root's leading edge. Its
        // size comes from its text.
        make.top.equalTo(confirmPasswordChangeView()->bottom()).offset(kHintTop);
        make.leading.equalTo(root).offset(kHintLeading);
    });
    // A 200 x 30 save button, 25 below the hint.
    placeButtonBelow(orangeButtonView(), attentionLabel(), kButtonTop, kButtonSize);
}

bool ChangeLoginPasswordViewController::
    validatePasswordsWithOldPasswordCurrentPasswordConfirmPasswordWithErrorString(
        const QString& oldPassword, const QString& currentPassword, const QString& confirmPassword,
        QString* error) {
    // Checks run in order and stop at the first failure. For example, old "a" with new and confirm
    // both empty fails on the missing new password and never reaches the comparison. `error` must
    // point to a string, and it is left untouched when the check passes.
    if (oldPassword.isEmpty()) {
        *error = QStringLiteral("请输入当前密码");
        return false;
    }
    if (currentPassword.isEmpty()) {
        *error = QStringLiteral("请输入新密码");
        return false;
    }
    // Only the new entry is compared with the confirmation, and the comparison is case-sensitive.
    if (currentPassword != confirmPassword) {
        *error = QStringLiteral("两次输入密码不一致");
        return false;
    }
    return true;
}

void ChangeLoginPasswordViewController::changePassword() {
    const QString oldPassword = currentPasswordChangeView()->mobilePhoneTextField()->text();
    const QString password = passwordChangeView()->mobilePhoneTextField()->text();
    QString error;
    if (!validatePasswordsWithOldPasswordCurrentPasswordConfirmPasswordWithErrorString(
            oldPassword, password, confirmPasswordChangeView()->mobilePhoneTextField()->text(), &error)) {
        showPromptAlert(error);
        return;
    }
    // When no user info is stored, the method returns without an alert and without sending
    // anything.
    const std::optional<QVariantMap> info = apiModel().loadUserInfo();
    if (!info) {
        return;
    }
    // The token proves that the signed-in user asks, not only someone who knows the password.
    const QVariantMap fields{
        {QStringLiteral("phone"), foundation::textOf(info->value(QStringLiteral("phone")))},
        {QStringLiteral("oldpassword"), oldPassword},
        {QStringLiteral("password"), password},
        {QStringLiteral("access_token"), foundation::textOf(info->value(QStringLiteral("accessToken")))},
    };
    // Selects the endpoint again right before sending, so the request uses it whatever was
    // selected on the model since viewDidLoad.
    apiModel().APIModifyLoginPassword();
    // password is captured by value, so the value stored later is the one that was sent, even if
    // the entry changes meanwhile.
    startFetching(fields, [this, password](const QVariantMap& reply) {
        handleReceivedInfoWithInfoDict(reply, password);
    });
}

void ChangeLoginPasswordViewController::handleReceivedInfoWithInfoDict(const QVariantMap& reply,
                                                                       const QString& sentPassword) {
    // finishWithReply calls store before it returns, while sentPassword still refers to the
    // handler's captured copy.
    finishWithReply(reply, [this, &sentPassword] {
        apiModel().saveUserInfoWithInfoDict({{QStringLiteral("password"), sentPassword}});
    });
}
