/*
 * Declares the screen where the new password is typed twice. Its widgets go into the root view
 * through the overridden form hooks. The chosen password leaves through a callback that the step-1
 * screen installs before pushing it.
 */
#pragma once

#include "account/sign_in_view_controller.h"

#include <QPointer>
#include <functional>

namespace ui {
class Label;
}
class InputTextField;
class RoundCornerButton;

// Password recovery, step 2 ("找回密码"): the new password, typed twice; it goes back to step 1
// through passwordReset.
class NewFindPasswordResetViewController : public SignInViewController {
    Q_OBJECT

public:
    NewFindPasswordResetViewController();

    [[nodiscard]] const std::function<void(const QString&)>& passwordReset() const { return _passwordReset; }
    void setPasswordReset(std::function<void(const QString&)> block) { _passwordReset = std::move(block); }

    [[nodiscard]] ui::Label* mentionLabel();
    [[nodiscard]] InputTextField* passwordTextField();
    [[nodiscard]] InputTextField* rePasswordTextField();
    [[nodiscard]] RoundCornerButton* sureButton();
    [[nodiscard]] const ui::ConstraintPtr& sureButtonBottomLayoutConstraint() const {
        return anchoringConstraint();
    }

    void handleSureButton();

protected:
    void addFormViews(ui::View* root) override;
    ui::ConstraintPtr installFormConstraints(ui::View* root) override;

private:
    // Stays empty unless setPasswordReset is called. NewFindPasswordViewController sets it to its
    // own handleFinalPassword right after creating this screen.
    std::function<void(const QString&)> _passwordReset;
    QPointer<ui::Label> _mentionLabel;
    QPointer<InputTextField> _passwordTextField;
    QPointer<InputTextField> _rePasswordTextField;
    QPointer<RoundCornerButton> _sureButton;
};
