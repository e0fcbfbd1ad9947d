/*
 * Runs the login screen. The phone and password fields, the forgot-password link and the login
 * button are built lazily and stacked downward, with the login button's bottom tied to the root
 * view. Pressing login checks both fields, shows a progress overlay and starts the LoginModel
 * request. The model's success callback pops to the root of the stack and its failure callback
 * shows the message; both hide the overlay. The register bar item and the forgot-password link
 * each push a new screen that is given this one to return to.
 */
#include "account/new_login_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "account/form_layout.h"
#include "account/login_model.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_register_view_controller.h"
#include "platform/ui/controls/attributed_string.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/round_corner_button.h"

namespace {

constexpr double kPasswordSpacing = 25;
constexpr double kForgetPasswordInset = 10;
constexpr double kForgetPasswordSpacing = 8;
constexpr double kLoginButtonSpacing = 20;
const QRectF kRegisterButtonFrame{0, 0, 52, 25};

// Handed to the base class with the title and background. Unlike step 1 of recovery and
// registration, all three entries are set here.
constexpr SignInViewController::Lift kLift{-160, -240, -200};

} // namespace

NewLoginViewController::NewLoginViewController()
    : SignInViewController(QStringLiteral("我要登陆"), QStringLiteral("login_background"), kLift) {}

void NewLoginViewController::pushFromViewController(ui::ViewController* opener) {
    // A null opener, or one not inside a navigation controller, makes this a no-op, and no screen
    // is created.
    ui::NavigationController* navigation = opener ? opener->navigationController() : nullptr;
    if (!navigation) {
        return;
    }
    // Always a new login screen, never one already on the stack.
    auto login = ui::ViewController::create<NewLoginViewController>();
    login->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(login, true);
}

void NewLoginViewController::viewDidLoad() {
    SignInViewController::viewDidLoad();
    // Runs after the base viewDidLoad. The register button becomes the bar's custom view rather
    // than a subview of the form.
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(registerButton()));
}

void NewLoginViewController::viewWillAppear(bool animated) {
    SignInViewController::viewWillAppear(animated);
    // Called on every appearance, including when registration or recovery pops back here, so the
    // bar is styled again each time.
    styleOrangeNavigationBarOf(this);
}

RoundCornerButton* NewLoginViewController::registerButton() {
    if (!_registerButton) {
        // Sized by its fixed 52 x 25 frame. Unlike the form controls, it is not switched over to
        // constraints.
        _registerButton = new RoundCornerButton(kRegisterButtonFrame);
        _registerButton->setButtonTitle(QStringLiteral("注册"));
        _registerButton->setButtonClicked(weakly(&NewLoginViewController::handleRegisterButtonClicked));
    }
    return _registerButton;
}

InputTextField* NewLoginViewController::mobileTextField() {
    if (!_mobileTextField) {
        _mobileTextField = makeInputTextField(QStringLiteral("请输入手机号码"));
        _mobileTextField->setKeyboardType(ui::KeyboardType::PhonePad);
    }
    return _mobileTextField;
}

InputTextField* NewLoginViewController::passwordTextField() {
    if (!_passwordTextField) {
        _passwordTextField = makeInputTextField(QStringLiteral("请输入密码"));
        _passwordTextField->setSecureTextEntry(true);
    }
    return _passwordTextField;
}

ui::Button* NewLoginViewController::forgetPasswordButton() {
    if (!_forgetPasswordButton) {
        _forgetPasswordButton = new ui::Button(ui::ButtonType::System);
        ui::AttributedString title(QStringLiteral("忘记密码？"));
        title.addFont(AccountStyle::lightFont(AccountStyle::kForgetPasswordFontSize), 0, title.length());
        title.addUnderline(0, title.length());
        title.addForegroundColor(AccountStyle::forgetPasswordGray(), 0, title.length());
        _forgetPasswordButton->setAttributedTitleForState(title, ui::ControlStateNormal);
        _forgetPasswordButton->addActionForControlEvents(
            weakly(&NewLoginViewController::handleForgetPassowrdButton), ui::ControlEventTouchUpInside);
        _forgetPasswordButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _forgetPasswordButton;
}

RoundCornerButton* NewLoginViewController::loginButton() {
    if (!_loginButton) {
        _loginButton = new RoundCornerButton;
        _loginButton->setOrangeBGAndWhiteTitle();
        _loginButton->setButtonTitle(QStringLiteral("登    陆"));
        _loginButton->setTitleFontSize(AccountStyle::kActionTitleFontSize);
        _loginButton->setButtonCornerRadius(AccountStyle::kLoginButtonCornerRadius);
        _loginButton->setButtonClicked(weakly(&NewLoginViewController::handleLoginButton));
        _loginButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _loginButton;
}

LoginModel& NewLoginViewController::loginModel() {
    if (!_loginModel) {
        _loginModel = std::make_shared<LoginModel>();
        _loginModel->setOnSuccess(weakly(&NewLoginViewController::handleLoginSuccess));
        _loginModel->setOnFailure(weakly(&NewLoginViewController::handleLoginFailure));
    }
    return *_loginModel;
}

void NewLoginViewController::addFormViews(ui::View* root) {
    root->addSubview(mobileTextField());
    root->addSubview(passwordTextField());
    root->addSubview(forgetPasswordButton());
    root->addSubview(loginButton());
}

ui::ConstraintPtr NewLoginViewController::installFormConstraints(ui::View* root) {
    FormLayout::pinToSides(mobileTextField(), root);
    // Chain: the phone field is pinned to the sides and the password sits 25 below it. The forgot
    // link is 8 below the password and inset 10 from its trailing edge. The login button is
    // centred, 20 below the link.
    FormLayout::stackBelow(passwordTextField(), mobileTextField(), kPasswordSpacing);
    ui::makeConstraints(forgetPasswordButton(), [this](ui::ConstraintMaker& make) {
        make.trailing.equalTo(passwordTextField()->trailing()).offset(-kForgetPasswordInset);
        make.top.equalTo(passwordTextField()->bottom()).offset(kForgetPasswordSpacing);
    });
    ui::ConstraintPtr anchoring;
    ui::makeConstraints(loginButton(), [&](ui::ConstraintMaker& make) {
        make.centerX.equalTo(root);
        make.top.equalTo(forgetPasswordButton()->bottom()).offset(kLoginButtonSpacing);
        // The login button's bottom against root is the one constraint returned; its constant
        // starts at restingConstant().
        anchoring = make.bottom.equalTo(root->bottom()).offset(restingConstant()).constraint();
    });
    return anchoring;
}

void NewLoginViewController::handleLoginButton() {
    const QString mobile = mobileTextField()->text();
    const QString password = passwordTextField()->text();
    QString errorString;
    // On a failed check the model is not touched and no overlay is shown, so there is nothing to
    // hide.
    if (!validateMobilePasswordWithErrorString(mobile, password, &errorString)) {
        showAlert(errorString);
        return;
    }
    loginModel().setPhoneAndPassword(mobile, password);
    // Shown before the request starts. Only handleLoginSuccess and handleLoginFailure hide it, so
    // one of them has to run for the overlay to go away.
    ui::ProgressOverlay::showOnView(view(), true);
    loginModel().startFetchingFromServer();
}

bool NewLoginViewController::validateMobilePasswordWithErrorString(const QString& mobile,
                                                                   const QString& password,
                                                                   QString* errorString) {
    // Mobile is checked first: with both empty, errorString becomes "请输入手机号码" and the password is
    // never examined. errorString is written without a null check, so it must point to a string.
    if (mobile.isEmpty()) {
        *errorString = QStringLiteral("请输入手机号码");
        return false;
    }
    if (password.isEmpty()) {
        *errorString = QStringLiteral("请输入密码");
        return false;
    }
    // errorString is left untouched when both entries are present.
    return true;
}

void NewLoginViewController::handleLoginSuccess() {
    ui::ProgressOverlay::hideAllForView(view(), true);
    if (ui::NavigationController* navigation = navigationController()) {
        // Pops every screen above the root, which removes this login screen and anything pushed
        // from it.
        navigation->popToRootViewController(true);
    }
}

void NewLoginViewController::handleLoginFailure(const QString& message) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    showAlert(message);
}

void NewLoginViewController::handleRegisterButtonClicked() {
    // Each tap builds a fresh registration screen. pushWithLoginScreen gives it a weak link to
    // this screen before pushing it.
    pushWithLoginScreen(ui::ViewController::create<NewRegisterViewController>());
}

void NewLoginViewController::handleForgetPassowrdButton() {
    pushWithLoginScreen(ui::ViewController::create<NewFindPasswordViewController>());
}
