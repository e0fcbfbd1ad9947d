/*
 * Provides the reset step of password recovery: a hint, two masked new-password fields and a
 * confirm button on the SignInViewController base, given a title, a background image name and lift
 * values. addFormViews adds the views. installFormConstraints places them with the FormLayout
 * helpers and returns the button's constraint from anchorActionButton, built with
 * restingConstant(). The confirm handler checks the fields and hands the new password to the
 * _passwordReset callback; it sends no request itself.
 */
#include "account/new_find_password_reset_view_controller.h"

#include "account/account_style.h"
#include "account/form_layout.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

namespace {

constexpr double kFieldBelowHintSpacing = 35;
constexpr double kFieldSpacing = 25;
constexpr double kSureButtonSpacing = 35;

constexpr SignInViewController::Lift kLift{-120, -160, std::nullopt};

} // namespace

NewFindPasswordResetViewController::NewFindPasswordResetViewController()
    : SignInViewController(QStringLiteral("找回密码"), QStringLiteral("register_background"), kLift) {}

ui::Label* NewFindPasswordResetViewController::mentionLabel() {
    if (!_mentionLabel) {
        _mentionLabel = new ui::Label;
        _mentionLabel->setFont(AccountStyle::lightFont(AccountStyle::kResetHintFontSize));
        _mentionLabel->setTextColor(AccountStyle::hintGray());
        _mentionLabel->setText(QStringLiteral("温馨提示：请重新设定密码"));
        _mentionLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _mentionLabel;
}

InputTextField* NewFindPasswordResetViewController::passwordTextField() {
    if (!_passwordTextField) {
        _passwordTextField = makeInputTextField(QStringLiteral("请输入新密码"));
        _passwordTextField->setSecureTextEntry(true);
    }
    return _passwordTextField;
}

InputTextField* NewFindPasswordResetViewController::rePasswordTextField() {
    if (!_rePasswordTextField) {
        _rePasswordTextField = makeInputTextField(QStringLiteral("请再次输入新密码"));
        _rePasswordTextField->setSecureTextEntry(true);
    }
    return _rePasswordTextField;
}

RoundCornerButton* NewFindPasswordResetViewController::sureButton() {
    if (!_sureButton) {
        _sureButton = FormLayout::makeActionButton(QStringLiteral("确  定"));
        // A click on the button is routed to handleSureButton through weakly.
        _sureButton->setButtonClicked(weakly(&NewFindPasswordResetViewController::handleSureButton));
    }
    return _sureButton;
}

void NewFindPasswordResetViewController::addFormViews(ui::View* root) {
    root->addSubview(mentionLabel());
    root->addSubview(passwordTextField());
    root->addSubview(rePasswordTextField());
    root->addSubview(sureButton());
}

ui::ConstraintPtr NewFindPasswordResetViewController::installFormConstraints(ui::View* root) {
    ui::makeConstraints(mentionLabel(), [root](ui::ConstraintMaker& make) {
        // The hint gets only a leading constraint in this method.
        make.leading.equalTo(root->leading()).offset(FormLayout::kFieldInset);
    });
    FormLayout::pinToSides(passwordTextField(), root);
    ui::makeConstraints(passwordTextField(), [this](ui::ConstraintMaker& make) {
        // The first field sits 35 points below the hint, and the second 25 below the first.
        make.top.equalTo(mentionLabel()->bottom()).offset(kFieldBelowHintSpacing);
    });
    FormLayout::stackBelow(rePasswordTextField(), passwordTextField(), kFieldSpacing);
    return FormLayout::anchorActionButton(sureButton(), rePasswordTextField(), kSureButtonSpacing, root,
                                          restingConstant());
}

void NewFindPasswordResetViewController::handleSureButton() {
    const QString password = passwordTextField()->text();
    // Emptiness is checked first. Two empty fields therefore get "请输入新密码" even though they would
    // pass the match check.
    if (password.isEmpty()) {
        showAlert(QStringLiteral("请输入新密码"));
        return;
    }
    // The comparison is exact: "abc" and "abc " count as different.
    if (password != rePasswordTextField()->text()) {
        showAlert(QStringLiteral("两次输入的密码不一致"));
        return;
    }
    // The callback is called through a local copy, so reassigning _passwordReset inside it does
    // not affect the call in progress. With no callback set, a valid password leads to nothing.
    if (const auto block = _passwordReset) {
        block(password);
    }
}
