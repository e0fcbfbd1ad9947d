#pragma once

#include "account/sign_in_view_controller.h"
#include "platform/ui/core/navigation_controller.h"
#include "widgets/round_corner_button.h"

#include <QPointer>

#include <memory>

namespace ui {
class Button;
}
class InputTextField;
class LoginModel;

// "我要登陆": phone number and password; a successful login pops to the root of the stack. Its
// "注册" item and "忘记密码？" open registration and password recovery, which come back here.
class NewLoginViewController : public SignInViewController {
    Q_OBJECT

public:
    NewLoginViewController();

    // How the screens that need a signed-in user open this one: a new login screen pushed,
    // animated, onto the opener's navigation stack, with the tab bar hidden.
    static void pushFromViewController(ui::ViewController* opener);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    [[nodiscard]] RoundCornerButton* registerButton();
    [[nodiscard]] InputTextField* mobileTextField();
    [[nodiscard]] InputTextField* passwordTextField();
    [[nodiscard]] ui::Button* forgetPasswordButton();
    [[nodiscard]] RoundCornerButton* loginButton();
    [[nodiscard]] LoginModel& loginModel();
    [[nodiscard]] const ui::ConstraintPtr& loginButtonBottomLayoutConstraint() const {
        return anchoringConstraint();
    }

    void handleLoginButton();
    // False with the message for the first empty entry.
    [[nodiscard]] static bool validateMobilePasswordWithErrorString(const QString& mobile,
                                                                    const QString& password,
                                                                    QString* errorString);
    void handleLoginSuccess();
    void handleLoginFailure(const QString& message);
    void handleRegisterButtonClicked();
    void handleForgetPassowrdButton();

protected:
    void addFormViews(ui::View* root) override;
    ui::ConstraintPtr installFormConstraints(ui::View* root) override;

private:
    // Hands the next screen this one to come back to, and pushes it.
    template <class Screen> void pushWithLoginScreen(const std::shared_ptr<Screen>& next) {
        next->setLoginViewController(weakScreen<NewLoginViewController>());
        if (ui::NavigationController* navigation = navigationController()) {
            navigation->pushViewController(next, true);
        }
    }

    QPointer<RoundCornerButton> _registerButton; // the bar holds it while shown
    QPointer<InputTextField> _mobileTextField;
    QPointer<InputTextField> _passwordTextField;
    QPointer<ui::Button> _forgetPasswordButton;
    QPointer<RoundCornerButton> _loginButton;
    std::shared_ptr<LoginModel> _loginModel;
};
