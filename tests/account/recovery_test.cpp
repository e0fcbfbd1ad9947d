/*
 * Drives password recovery from the login screen's forget-password button against the stub server,
 * checking the alerts that each reply or empty entry raises and the requests that go out. SetUp
 * opens the recovery screen, and askForCode answers the registration check and asks for a code
 * from that screen. Empty entries must send nothing. A reply saying the number is unregistered
 * pops back to login. A validated code pushes the reset screen, whose own entry checks run before
 * the reset request, and a successful reset returns to login without signing anyone in.
 */
#include "account/new_find_password_reset_view_controller.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "platform/ui/controls/button.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"
#include "widgets/verify_code_button.h"

namespace {

constexpr auto kCheckPath = "/user/isPhoneRegisted";
constexpr auto kValidatePath = "/user/validMsgCode";
constexpr auto kResetPath = "/user/resetLoginPassword";

// Password recovery opened from the login screen's "忘记密码？".
class RecoveryTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        _login = show(ui::ViewController::create<NewLoginViewController>());
        driver::tap(_login->forgetPasswordButton());
        _find = waitForScreen<NewFindPasswordViewController>();
        ASSERT_NE(_find, nullptr);
    }

    // The reply is set first so it is in place when the tap sends the check. Tests call this
    // several times, so from the second call on, the countdown started by the previous call is
    // still running; calling the handler directly still sends the check then.
    void askForCode(const QByteArray& answer) {
        reply(kCheckPath, answer);
        _find->mobileTextField()->setText(QStringLiteral("13800138000"));
        if (_find->verifyCodeButton()->didStartTiming()) {
            _find->handleVerifyCodeButton(); // the countdown holds the button itself
        } else {
            driver::tap(_find->verifyCodeButton());
        }
    }

    std::shared_ptr<NewLoginViewController> _login;
    NewFindPasswordViewController* _find = nullptr;
};

TEST_F(RecoveryTest, EmptyEntriesAlertInOrderAndSendNothing) {
    driver::tap(_find->verifyCodeButton());
    EXPECT_EQ(takeAlertMessage(), "请输入手机号码");
    EXPECT_FALSE(_find->verifyCodeButton()->didStartTiming());
    // The phone is checked before the code: an empty phone raises the phone alert even with no
    // code, and the missing-code alert shows only once a number is set.
    const std::pair<QString, QString> cases[] = {{"", "请输入手机号码"}, {"13800138000", "请输入验证码"}};
    for (const auto& [phone, message] : cases) {
        _find->mobileTextField()->setText(phone);
        driver::tap(_find->nextStepButton());
        EXPECT_EQ(takeAlertMessage(), message);
    }
    // Settling lets any request the taps queued reach the stub before the emptiness check, so a
    // stray send is not missed.
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

TEST_F(RecoveryTest, RegistrationCheckTellsWhetherTheCodeWasSent) {
    // The sent flag picks the message: when sent, a fixed text shows and MsgSendTip is ignored;
    // when not sent, the tip shows, and with no tip an alert still appears with an empty message;
    // a non-10000 status shows msg.
    const std::pair<QByteArray, QString> cases[] = {
        {R"({"status":10000,"isRegisted":true,"isMsgSended":true,"MsgSendTip":"x"})",
         "验证码已发送，请注意查收"},
        {R"({"status":10000,"isRegisted":true,"isMsgSended":false,"MsgSendTip":"今日次数已用完"})",
         "今日次数已用完"},
        {R"({"status":10000,"isRegisted":true,"isMsgSended":false})", ""},
        {R"({"status":10001,"msg":"缺少参数"})", "缺少参数"},
    };
    for (const auto& [answer, message] : cases) {
        askForCode(answer);
        EXPECT_EQ(takeAlertMessage(), message) << answer.toStdString();
        EXPECT_EQ(topScreen(), _find);
    }
    // All four cases ask for the same number, so the last request is enough to check the fields
    // the check sends.
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kCheckPath));
    EXPECT_EQ(request.formFields.value("phone"), "13800138000");
    EXPECT_EQ(request.formFields.value("reason"), "ResetPassword");
}

TEST_F(RecoveryTest, AnUnregisteredNumberReturnsToTheLoginScreen) {
    // A reply without isRegisted is handled like isRegisted false. Each pass pops to login, so the
    // recovery screen is opened again and _find refreshed before the next pass uses it.
    for (const QByteArray& answer :
         {QByteArray(R"({"status":10000,"isRegisted":false})"), QByteArray(R"({"status":10000})")}) {
        askForCode(answer);
        EXPECT_EQ(takeAlertMessage(), "该手机号尚未注册");
        ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _login.get(); }));
        driver::tap(_login->forgetPasswordButton());
        _find = waitForScreen<NewFindPasswordViewController>();
        ASSERT_NE(_find, nullptr);
    }
}

TEST_F(RecoveryTest, NewPasswordIsCheckedThenResetAndTheLoginScreenShows) {
    // A stored user is made first so the final comparison shows the flow left an existing store
    // untouched.
    _store.generateUserInfo();
    const std::optional<QVariantMap> storeBefore = _store.loadUserInfo();
    reply(kValidatePath, R"({"status":10000,"msg":"状态正常","token":"proof-9"})");
    reply(kResetPath, R"({"status":10000,"msg":"状态正常"})");
    driver::typeText(_find->mobileTextField(), QStringLiteral("13800138000"));
    driver::typeText(_find->verifyCodeTextField(), QStringLiteral("654321"));
    driver::tap(_find->nextStepButton());
    auto* reset = waitForScreen<NewFindPasswordResetViewController>();
    ASSERT_NE(reset, nullptr);

    const std::tuple<QString, QString, QString> cases[] = {{"", "", "请输入新密码"},
                                                           {"new-secret", "", "两次输入的密码不一致"},
                                                           {"new-secret", "other", "两次输入的密码不一致"}};
    for (const auto& [password, confirmation, message] : cases) {
        reset->passwordTextField()->setText(password);
        reset->rePasswordTextField()->setText(confirmation);
        driver::tap(reset->sureButton());
        EXPECT_EQ(takeAlertMessage(), message);
    }
    // Only the code validation has gone out; none of the three rejected entries reached the reset
    // endpoint.
    EXPECT_EQ(_server.requests().size(), 1);

    // The password field still holds the last case's value, so only the confirmation needs setting
    // to match it.
    reset->rePasswordTextField()->setText(QStringLiteral("new-secret"));
    driver::tap(reset->sureButton());
    EXPECT_EQ(takeAlertMessage(), "密码重置成功");
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _login.get(); }));
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kResetPath));
    EXPECT_EQ(request.formFields.keys(), QStringList({"password", "phone", "token"}));
    EXPECT_EQ(request.formFields.value("token"), "proof-9");
    EXPECT_EQ(request.formFields.value("phone"), "13800138000");
    EXPECT_EQ(request.formFields.value("password"), "new-secret");
    EXPECT_EQ(_store.loadUserInfo(), storeBefore) << "recovery signs nobody in";
}

// The plain success message is replaced by the screen's own text, as the previous test shows; any
// other message is shown as the server sent it.
TEST_F(RecoveryTest, ResetReplyMessagesOtherThanThePlainOneShowUnchanged) {
    reply(kValidatePath, R"({"status":10000,"token":"t"})");
    reply(kResetPath, R"({"status":10000,"msg":"新密码已生效"})");
    _find->mobileTextField()->setText(QStringLiteral("13800138000"));
    _find->verifyCodeTextField()->setText(QStringLiteral("1"));
    driver::tap(_find->nextStepButton());
    auto* reset = waitForScreen<NewFindPasswordResetViewController>();
    ASSERT_NE(reset, nullptr);
    reset->passwordTextField()->setText(QStringLiteral("p"));
    reset->rePasswordTextField()->setText(QStringLiteral("p"));
    driver::tap(reset->sureButton());
    EXPECT_EQ(takeAlertMessage(), "新密码已生效");
}

} // namespace
