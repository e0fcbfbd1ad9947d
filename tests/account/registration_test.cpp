/*
 * Drives the two registration screens opened from the login screen's register button against the
 * stub server. SetUp keeps shared ownership of the first screen so tests can still reach it after
 * it is popped. validate fills phone and code, ticks the agreement only when needed, and moves on
 * to step two. Tests cover the agreement enabling next step, entry checks that run before any
 * request, failure messages, the register request's fields and what it stores, and the hotline,
 * whose dialling is captured through the URL opener handler.
 */
#include "account/new_login_view_controller.h"
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "account/register_model.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_check_box.h"
#include "widgets/round_corner_button.h"
#include "widgets/service_label_view.h"
#include "widgets/verify_code_button.h"

namespace {

constexpr auto kCodePath = "/user/getMsgCode";
constexpr auto kValidatePath = "/user/validMsgCode";
constexpr auto kRegisterPath = "/user/regist";

// Registration opened from the login screen, as the user gets there.
class RegistrationTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        _login = show(ui::ViewController::create<NewLoginViewController>());
        driver::tap(_login->registerButton());
        auto* shown = waitForScreen<NewRegisterViewController>();
        ASSERT_NE(shown, nullptr);
        // waitForScreen answers a raw pointer; shared_from_this gives the fixture a shared pointer
        // to the screen the login screen pushed.
        _register = std::static_pointer_cast<NewRegisterViewController>(shown->shared_from_this());
    }

    [[nodiscard]] bool nextStepEnabled() const {
        // The next-step control wraps a round-corner button, and that button's enabled state is
        // what the agreement box switches.
        return _register->nextStepButton()->roundCornerButton()->isEnabled();
    }

    // Types phone and code, ticks the agreement and validates; answers step 2.
    NewRegisterDetailViewController* validate(const QString& phone, const QString& code) {
        driver::typeText(_register->mobileTextField(), phone);
        driver::typeText(_register->verifyCodeTextField(), code);
        // Tapping toggles the box, so it is tapped only when unticked; a blind tap would untick a
        // box already ticked.
        if (!_register->checkBox()->isSelected()) {
            driver::tap(_register->checkBox());
        }
        driver::tap(_register->nextStepButton());
        return waitForScreen<NewRegisterDetailViewController>();
    }

    std::shared_ptr<NewLoginViewController> _login;
    std::shared_ptr<NewRegisterViewController> _register;
};

TEST_F(RegistrationTest, NextStepFollowsTheAgreementWhileCodesCanAlwaysBeAskedFor) {
    // It starts disabled, and each tap flips the agreement, so the three taps give enabled,
    // disabled, enabled.
    EXPECT_FALSE(nextStepEnabled());
    for (const bool ticked : {true, false, true}) {
        driver::tap(_register->checkBox());
        EXPECT_EQ(nextStepEnabled(), ticked);
    }
    // This fourth tap unticks the box again, showing that the code request below goes out with the
    // agreement unticked.
    driver::tap(_register->checkBox());
    reply(kCodePath, R"({"status":10000,"msg":"状态正常"})");
    driver::typeText(_register->mobileTextField(), QStringLiteral("13900000001"));
    driver::tap(_register->verifyCodeButton());
    ASSERT_TRUE(_server.waitForRequests(1));
    EXPECT_EQ(_server.lastRequest().path, path(kCodePath));
    EXPECT_EQ(_server.lastRequest().formFields.values("phone"), QStringList{"13900000001"});
    EXPECT_EQ(_server.lastRequest().formFields.size(), 1);
    // The countdown starts once the request is sent, and with a success reply no alert follows.
    EXPECT_TRUE(_register->verifyCodeButton()->didStartTiming());
    driver::settle();
    EXPECT_EQ(driver::visibleAlert(), nullptr) << "a sent code shows nothing";
}

TEST_F(RegistrationTest, EmptyEntriesAlertInOrderAndSendNothing) {
    // With no number, the code button alerts and the countdown must not start.
    driver::tap(_register->verifyCodeButton());
    EXPECT_EQ(takeAlertMessage(), "请输入手机号");
    EXPECT_FALSE(_register->verifyCodeButton()->didStartTiming());

    // Ticking the agreement enables next step, without which the taps below would not reach the
    // entry checks.
    driver::tap(_register->checkBox());
    const std::pair<QString, QString> cases[] = {{"", "请输入手机号"}, {"13900000001", "请输入验证码"}};
    for (const auto& [phone, message] : cases) {
        _register->mobileTextField()->setText(phone);
        driver::tap(_register->nextStepButton());
        EXPECT_EQ(takeAlertMessage(), message);
    }
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

TEST_F(RegistrationTest, FailuresShowTheMessageAndTheCountdownGoesOn) {
    reply(kCodePath, R"({"status":10006,"msg":"该手机号已注册"})");
    driver::typeText(_register->mobileTextField(), QStringLiteral("13800138000"));
    driver::tap(_register->verifyCodeButton());
    EXPECT_EQ(takeAlertMessage(), "该手机号已注册");
    // The countdown started on the tap keeps running even though the reply was a failure.
    EXPECT_TRUE(_register->verifyCodeButton()->didStartTiming());

    reply(kValidatePath, R"({"status":10007,"msg":"验证码错误或已过期"})");
    driver::typeText(_register->verifyCodeTextField(), QStringLiteral("000000"));
    // The box starts unticked in each test, so one tap enables next step for the validation
    // request.
    driver::tap(_register->checkBox());
    driver::tap(_register->nextStepButton());
    EXPECT_EQ(takeAlertMessage(), "验证码错误或已过期");
    EXPECT_EQ(topScreen(), _register.get());
}

TEST_F(RegistrationTest, ValidCodePushesStepTwoWhichChecksItsEntriesInOrder) {
    reply(kValidatePath, R"({"status":10000,"msg":"状态正常","token":"proof-1"})");
    NewRegisterDetailViewController* detail =
        validate(QStringLiteral("13900000001"), QStringLiteral("123456"));
    ASSERT_NE(detail, nullptr);
    const teststub::RecordedRequest validation = _server.lastRequest();
    EXPECT_EQ(validation.path, path(kValidatePath));
    EXPECT_EQ(validation.formFields.value("phone"), "13900000001");
    EXPECT_EQ(validation.formFields.value("code"), "123456");
    // The validation reply's token is kept in the screen's register model for the register request
    // in step two.
    EXPECT_EQ(_register->registerModel().tokenString(), "proof-1");

    struct Case {
        QString nickname;
        QString password;
        QString confirmation;
        QString message;
    };
    // Nickname is checked first, then the password, whose emptiness wins even with a confirmation
    // typed; the confirmation must match exactly, so an empty one, or one differing only in letter
    // case, alerts.
    const Case cases[] = {
        {"", "", "", "请输入昵称"},
        {"小橙", "", "x", "请输入密码"},
        {"小橙", "secret", "", "两次输入密码不一致"},
        {"小橙", "secret", "secreT", "两次输入密码不一致"},
    };
    for (const Case& entry : cases) {
        detail->nicknameTextField()->setText(entry.nickname);
        detail->passwordTextField()->setText(entry.password);
        detail->rePasswordTextField()->setText(entry.confirmation);
        driver::tap(detail->registerButton());
        EXPECT_EQ(takeAlertMessage(), entry.message);
    }
    // Still only the validation request: no entry case reached the register endpoint.
    EXPECT_EQ(_server.requests().size(), 1);
}

TEST_F(RegistrationTest, RegisteringSendsTheValidatedNumberAndReturnsToTheLoginScreen) {
    _store.generateUserInfo(); // someone signed in and out on this device before
    reply(kValidatePath, R"({"status":10000,"msg":"状态正常","token":"proof-1"})");
    reply(kRegisterPath, R"({"status":10000,"msg":"状态正常"})");
    NewRegisterDetailViewController* detail =
        validate(QStringLiteral("13900000001"), QStringLiteral("123456"));
    ASSERT_NE(detail, nullptr);
    // Created after validation, so only posts caused by registering are counted.
    NotificationCounter updates(QStringLiteral("UPDATE_ME_VIEW"));

    driver::typeText(detail->nicknameTextField(), QStringLiteral("小橙"));
    driver::typeText(detail->passwordTextField(), QStringLiteral("secret"));
    driver::typeText(detail->rePasswordTextField(), QStringLiteral("secret"));
    driver::tap(detail->registerButton());

    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _login.get(); }));
    // Root and login remain; both registration screens are gone from the stack.
    EXPECT_EQ(_navigation->viewControllers().size(), 2u);
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kRegisterPath));
    // The request holds exactly these fields: the entries and token, plus device and system
    // fields, with dlfrom and os_type as fixed values checked below.
    EXPECT_EQ(request.formFields.keys(), QStringList({"device_id", "dlfrom", "name", "os_type", "os_version",
                                                      "password", "phone", "token"}));
    EXPECT_EQ(request.formFields.value("phone"), "13900000001");
    EXPECT_EQ(request.formFields.value("password"), "secret");
    EXPECT_EQ(request.formFields.value("name"), "小橙");
    EXPECT_EQ(request.formFields.value("token"), "proof-1");
    EXPECT_EQ(request.formFields.value("dlfrom"), "7");
    EXPECT_EQ(request.formFields.value("os_type"), "1");
    EXPECT_FALSE(request.formFields.value("os_version").isEmpty());

    EXPECT_EQ(updates.count(), 1);
    // Registering stores the nickname and phone with the logged-in flag, but neither an access
    // token nor the password; a missing store reads as an empty map, so each check fails instead
    // of crashing.
    const QVariantMap stored = _store.loadUserInfo().value_or(QVariantMap{});
    EXPECT_EQ(stored.value("userNickName"), "小橙");
    EXPECT_EQ(stored.value("userPhoneNumber"), "13900000001");
    EXPECT_EQ(stored.value("userIsLogin"), true);
    EXPECT_FALSE(stored.contains("accessToken"));
    EXPECT_FALSE(stored.contains("password"));
}

TEST_F(RegistrationTest, AlreadyHadAccountReturnsToTheLoginScreen) {
    driver::tap(_register->alreadyHadAccountLabel());
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _login.get(); }));
}

TEST_F(RegistrationTest, HotlineCallsOnlyAfterConfirmation) {
    QList<QUrl> opened;
    // Every URL the app tries to open is recorded and reported as opened, so no real dialler runs.
    kits::UrlOpener::setHandler([&](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const QString number = _register->serviceLabel()->phoneLabel()->text();
    ASSERT_FALSE(number.isEmpty());
    // The first alert is cancelled and the second confirmed, and only the confirmed one may open a
    // URL. The title is empty here, so takeAlertMessage, which expects a titled alert, is not
    // used.
    for (const char* button : {"取消", "确定"}) {
        driver::tap(_register->serviceLabel()->phoneLabel());
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        EXPECT_EQ(driver::visibleAlert()->title(), "");
        EXPECT_EQ(driver::visibleAlert()->message(), QStringLiteral("您确定要拔打%1吗？").arg(number));
        driver::tapAlertButton(QString::fromUtf8(button));
    }
    // The handler is cleared before the assertions so that a failing ASSERT cannot leave it
    // holding a reference to the local list.
    kits::UrlOpener::setHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front().scheme(), "tel");
    // The screen also keeps the number it offered to call.
    EXPECT_EQ(_register->phoneCallString(), number);
}

TEST_F(RegistrationTest, WhenThisComputerCannotCallTheHotlineSaysSo) {
    // A handler that reports failure makes the confirmed call fall back to a second, titled alert
    // naming the number.
    kits::UrlOpener::setHandler([](const QUrl&) { return false; });
    driver::tap(_register->serviceLabel()->phoneLabel());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    driver::tapAlertButton("确定");
    // Cleared right after the confirming tap, which is when the open is tried, and before waiting
    // for the second alert.
    kits::UrlOpener::setHandler({});
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->title(), "提示");
    EXPECT_EQ(driver::visibleAlert()->message(), QStringLiteral("这台电脑无法拨打电话，请用手机拨打%1")
                                                     .arg(_register->serviceLabel()->phoneLabel()->text()));
}

} // namespace
