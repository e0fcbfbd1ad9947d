/*
 * Declares the step-1 recovery screen. It exposes lazily built widgets and the model through
 * getters, has handlers that drive the recovery steps, and keeps a weak link back to the login
 * screen that opened it.
 */
#pragma once

#include "account/sign_in_view_controller.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace ui {
class Label;
}
class InputTextField;
class NewLoginViewController;
class ResetPasswordModel;
class RoundCornerButton;
class VerifyCodeButton;

// Password recovery, step 1 ("找回密码"): the phone number and its SMS code. A valid code pushes
// step 2, whose new password comes back here; once it is reset the user returns to the login
// screen to sign in with it.
class NewFindPasswordViewController : public SignInViewController {
    Q_OBJECT

public:
    NewFindPasswordViewController();

    // Null once the login screen has been destroyed, or if none was ever set, so every caller has
    // to check.
    [[nodiscard]] std::shared_ptr<NewLoginViewController> loginViewController() const {
        return _loginViewController.lock();
    }
    void setLoginViewController(std::weak_ptr<NewLoginViewController> controller) {
        _loginViewController = std::move(controller);
    }

    [[nodiscard]] ui::Label* mentionLabel();
    [[nodiscard]] InputTextField* mobileTextField();
    [[nodiscard]] InputTextField* verifyCodeTextField();
    [[nodiscard]] VerifyCodeButton* verifyCodeButton();
    [[nodiscard]] RoundCornerButton* nextStepButton();
    [[nodiscard]] ResetPasswordModel& resetPasswordModel();
    [[nodiscard]] const ui::ConstraintPtr& nextStepButtonBottomLayoutConstraint() const {
        return anchoringConstraint();
    }

    void handleVerifyCodeButton();
    void handleNextStepButton();
    // step is one of ResetPasswordModel's step constants; info carries the server fields read for
    // that step.
    void handleResetPasswordModelOnSuccessInfoDict(int step, const QVariantMap& info);
    void handleResetPasswordModelOnFailure(const QString& message);
    void handleFinalPassword(const QString& password);

protected:
    void addFormViews(ui::View* root) override;
    ui::ConstraintPtr installFormConstraints(ui::View* root) override;

private:
    void popToLoginScreen();

    // Weak, so this screen never keeps the login screen alive. NewLoginViewController fills it
    // before pushing this screen.
    std::weak_ptr<NewLoginViewController> _loginViewController;
    QPointer<ui::Label> _mentionLabel;
    QPointer<InputTextField> _mobileTextField;
    QPointer<InputTextField> _verifyCodeTextField;
    QPointer<VerifyCodeButton> _verifyCodeButton;
    QPointer<RoundCornerButton> _nextStepButton;
    // Empty until resetPasswordModel() is first called, and not replaced after that.
    std::shared_ptr<ResetPasswordModel> _resetPasswordModel;
};
