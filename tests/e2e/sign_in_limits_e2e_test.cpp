/*
 * Drives the login and password-recovery screens against a running demo service to check the
 * limits it puts on one phone: too many wrong passwords, and codes requested too soon. The fixture
 * starts on the login screen. logIn and askForRecoveryCode each return the text of the alert that
 * the attempt raised. askForRecoveryCode leaves the login screen on top again, so calls can follow
 * one another. The service's clock is advanced directly to end each limit rather than waiting for
 * it.
 */
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "platform/ui/controls/button.h"
#include "tests/account/sign_in_fixture.h"
#include "tests/support/demo/running_demo_service.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"
#include "widgets/verify_code_button.h"

#include <QRegularExpression>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// The sign-in screens against the demo service when a phone reaches its limits.
class SignInLimitsEndToEnd : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // Every test needs the service, so a failed start stops the test here and prints the
        // service's error text.
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        _login = show(ui::ViewController::create<NewLoginViewController>());
    }

    QString logIn(const QString& password) {
        // Both fields are emptied first, so each call types into empty fields whatever an earlier
        // call left in them.
        _login->mobileTextField()->setText({});
        _login->passwordTextField()->setText({});
        driver::typeText(_login->mobileTextField(), QLatin1String(kDemoPhone));
        driver::typeText(_login->passwordTextField(), password);
        driver::tap(_login->loginButton());
        // A screenshot is saved only when an alert shows up within the wait; the message is taken
        // either way.
        if (driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            driver::saveScreenshot(_window.get(), QStringLiteral("login-refused"));
        }
        return takeAlertMessage();
    }

    // Opens password recovery from the login screen and asks for a code for the demo user.
    QString askForRecoveryCode() {
        driver::tap(_login->forgetPasswordButton());
        auto* find = waitForScreen<NewFindPasswordViewController>();
        EXPECT_NE(find, nullptr);
        driver::typeText(find->mobileTextField(), QLatin1String(kDemoPhone));
        driver::tap(find->verifyCodeButton());
        const QString message = takeAlertMessage();
        // Popping without animation and letting the UI settle brings back the login screen before
        // the next request.
        _navigation->popViewController(false);
        driver::settle();
        return message;
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<NewLoginViewController> _login;
};

} // namespace

TEST_F(SignInLimitsEndToEnd, WrongPasswordsLockThePhonesLoginsForAWhile) {
    // Each of the allowed wrong attempts is refused with the wrong-phone-or-password message.
    for (int attempt = 0; attempt < demo::ServiceState::kWrongPasswordsAllowed; ++attempt) {
        EXPECT_EQ(logIn(QStringLiteral("not-the-password")), QStringLiteral("手机号或密码错误"));
    }
    // After that, even the correct password is refused with the too-many-attempts message, and
    // nothing is saved to the store.
    EXPECT_EQ(logIn(QLatin1String(kDemoPassword)), QStringLiteral("密码错误次数过多，请15分钟后再试"));
    EXPECT_EQ(topScreen(), _login.get());
    EXPECT_FALSE(_store.loadUserInfo().has_value());

    // Moving the clock by the window lifts the lock. The phone field still holds the number, so
    // only the password is typed again.
    _service.advanceClock(demo::ServiceState::kWrongPasswordWindowSeconds);
    _login->passwordTextField()->setText({});
    driver::typeText(_login->passwordTextField(), QLatin1String(kDemoPassword));
    driver::tap(_login->loginButton());
    ASSERT_TRUE(driver::waitFor([this] { return _store.loadUserInfo().has_value(); }));
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(SignInLimitsEndToEnd, ComingBackForAnotherCodeTooSoonShowsHowLongToWait) {
    EXPECT_EQ(askForRecoveryCode(), QStringLiteral("验证码已发送，请注意查收"));
    const QString firstCode = _service.smsCode(QLatin1String(kDemoPhone));
    // The service's clock runs on between the two requests.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^获取验证码过于频繁，请(59|60)秒后再试$"))
                    .match(askForRecoveryCode())
                    .hasMatch());
    // The refused request issued no new code: the code sent first is still the service's code for
    // the phone.
    EXPECT_EQ(_service.smsCode(QLatin1String(kDemoPhone)), firstCode);

    // Once the clock has moved by the interval between codes, a new request is accepted again.
    _service.advanceClock(demo::SmsCenter::kSecondsBetweenCodes);
    EXPECT_EQ(askForRecoveryCode(), QStringLiteral("验证码已发送，请注意查收"));
}
