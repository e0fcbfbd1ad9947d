/*
 * Runs step 2 of registration. The nickname field and the two password fields are stacked
 * downward, and FormLayout places the register button under them, tied to the bottom of the root
 * view. Pressing the button checks the entries in order. When they pass, the nickname and password
 * go to the step-1 screen through the finalStep callback.
 */
#include "account/new_register_detail_view_controller.h"

#include "account/account_style.h"
#include "account/form_layout.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

namespace {

constexpr double kFieldSpacing = 20;
constexpr double kRegisterButtonSpacing = 30;

constexpr SignInViewController::Lift kLift{-160, -240, -180};

} // namespace

NewRegisterDetailViewController::NewRegisterDetailViewController()
    : SignInViewController(QStringLiteral("注册"), QStringLiteral("register_background"), kLift) {}

InputTextField* NewRegisterDetailViewController::nicknameTextField() {
    if (!_nicknameTextField) {
        _nicknameTextField = makeInputTextField(QStringLiteral("昵称"));
    }
    return _nicknameTextField;
}

InputTextField* NewRegisterDetailViewController::passwordTextField() {
    if (!_passwordTextField) {
        _passwordTextField = makeInputTextField(QStringLiteral("请输入密码"));
        _passwordTextField->setSecureTextEntry(true);
    }
    return _passwordTextField;
}

InputTextField* NewRegisterDetailViewController::rePasswordTextField() {
    if (!_rePasswordTextField) {
        _rePasswordTextField = makeInputTextField(QStringLiteral("确认密码"));
        _rePasswordTextField->setSecureTextEntry(true);
    }
    return _rePasswordTextField;
}

RoundCornerButton* NewRegisterDetailViewController::registerButton() {
    if (!_registerButton) {
        // The FormLayout helper gives the button its look; only the click handler is set here.
        _registerButton = FormLayout::makeActionButton(QStringLiteral("注册"));
        _registerButton->setButtonClicked(weakly(&NewRegisterDetailViewController::handleRegisterButton));
    }
    return _registerButton;
}

void NewRegisterDetailViewController::addFormViews(ui::View* root) {
    root->addSubview(nicknameTextField());
    root->addSubview(passwordTextField());
    root->addSubview(rePasswordTextField());
    root->addSubview(registerButton());
}

ui::ConstraintPtr NewRegisterDetailViewController::installFormConstraints(ui::View* root) {
    FormLayout::pinToSides(nicknameTextField(), root);
    FormLayout::stackBelow(passwordTextField(), nicknameTextField(), kFieldSpacing);
    FormLayout::stackBelow(rePasswordTextField(), passwordTextField(), kFieldSpacing);
    // The register button's bottom is the returned constraint, with restingConstant() as its
    // starting constant.
    return FormLayout::anchorActionButton(registerButton(), rePasswordTextField(), kRegisterButtonSpacing,
                                          root, restingConstant());
}

void NewRegisterDetailViewController::handleRegisterButton() {
    const QString nickName = nicknameTextField()->text();
    const QString password = passwordTextField()->text();
    if (nickName.isEmpty()) {
        showAlert(QStringLiteral("请输入昵称"));
        return;
    }
    if (password.isEmpty()) {
        showAlert(QStringLiteral("请输入密码"));
        return;
    }
    // Reached only once both entries are non-empty. A typed password with an empty confirmation
    // fails here: "abc" against "" shows the mismatch alert.
    if (password != rePasswordTextField()->text()) {
        showAlert(QStringLiteral("两次输入密码不一致"));
        return;
    }
    // The callback is copied first. With no callback set, a form that passed every check goes
    // nowhere.
    if (const auto block = _finalStep) {
        block(nickName, password);
    }
}
