/*
 * Declares the step-2 registration screen. It holds the field and button getters, the register
 * handler, the overridden form hooks, and the FinalStep callback through which the checked
 * nickname and password leave the screen.
 */
#pragma once

#include "account/sign_in_view_controller.h"

#include <QPointer>
#include <functional>

class InputTextField;
class RoundCornerButton;

// Registration, step 2 ("注册"): nickname and password, typed twice. The checked entries go back
// to step 1 through finalStep, which sends the registration.
class NewRegisterDetailViewController : public SignInViewController {
    Q_OBJECT

public:
    using FinalStep = std::function<void(const QString& nickName, const QString& password)>;

    NewRegisterDetailViewController();

    [[nodiscard]] const FinalStep& finalStep() const { return _finalStep; }
    void setFinalStep(FinalStep block) { _finalStep = std::move(block); }

    [[nodiscard]] InputTextField* nicknameTextField();
    [[nodiscard]] InputTextField* passwordTextField();
    [[nodiscard]] InputTextField* rePasswordTextField();
    [[nodiscard]] RoundCornerButton* registerButton();
    [[nodiscard]] const ui::ConstraintPtr& registerButtonBottomLayoutConstraint() const {
        return anchoringConstraint();
    }

    void handleRegisterButton();

protected:
    void addFormViews(ui::View* root) override;
    ui::ConstraintPtr installFormConstraints(ui::View* root) override;

private:
    // May be empty; handleRegisterButton then does nothing once its checks pass.
    // NewRegisterViewController sets it before pushing this screen.
    FinalStep _finalStep;
    QPointer<InputTextField> _nicknameTextField;
    QPointer<InputTextField> _passwordTextField;
    QPointer<InputTextField> _rePasswordTextField;
    QPointer<RoundCornerButton> _registerButton;
};
