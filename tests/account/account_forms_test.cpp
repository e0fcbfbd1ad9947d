/*
 * Tests the account forms against the stub server: the login-password change, the nickname change
 * and the phone-number form. Each fixture signs a user into the store, shows one screen and drives
 * it through its text fields and orange button. The checks look at alerts, the requests the server
 * recorded, the store, and whether the screen was popped. The local checks run before any request
 * is sent, and the store changes only after the service answers with success.
 */
#include "account/change_login_password_view_controller.h"
#include "account/change_mobile_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/mobile_change_view.h"
#include "account/mobile_send_code_view.h"
#include "account/user_name_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/text_field.h"
#include "service/service_reply.h"
#include "tests/account/account_fixture.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"

namespace {

constexpr auto kPasswordPath = "/user/modifyLoginPassword";
constexpr auto kNamePath = "/user/modifyUserName";
// A refusal envelope has a non-success status and a message, which the screen must show as it is.
constexpr auto kRefusal = R"({"status":20001,"msg":"当前密码错误"})";

class ChangeLoginPasswordTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        signIn();
        _screen = show(ui::ViewController::create<ChangeLoginPasswordViewController>());
    }

    // setText replaces each field's text without typing, so enter can run several cases in a row
    // on the same screen.
    void enter(const QString& current, const QString& password, const QString& confirmation) {
        _screen->currentPasswordChangeView()->mobilePhoneTextField()->setText(current);
        _screen->passwordChangeView()->mobilePhoneTextField()->setText(password);
        _screen->confirmPasswordChangeView()->mobilePhoneTextField()->setText(confirmation);
        driver::tap(_screen->orangeButtonView()->orangeButton());
    }

    std::shared_ptr<ChangeLoginPasswordViewController> _screen;
};

TEST_F(ChangeLoginPasswordTest, ChecksReportTheFirstFailureAndSendNothing) {
    // Each case names the first check that fails. An empty current password wins over everything,
    // then an empty new password, then any mismatch. Differing case and a trailing space both
    // count as a mismatch, because the entries are compared as typed.
    const struct {
        const char* current;
        const char* password;
        const char* confirmation;
        const char* message;
    } cases[] = {
        {"", "", "", "请输入当前密码"},
        {"", "new-one", "new-one", "请输入当前密码"},
        {"old", "", "", "请输入新密码"},
        {"old", "new-one", "", "两次输入密码不一致"},
        {"old", "new-one", "New-one", "两次输入密码不一致"},
        {"old", "new-one", "new-one ", "两次输入密码不一致"},
    };
    for (const auto& c : cases) {
        enter(c.current, c.password, c.confirmation);
        EXPECT_EQ(takeAlertMessage(), QString::fromUtf8(c.message)) << c.current << "/" << c.password;
    }
    // settle lets queued work run, so any request the checks had let through would reach the
    // server before the next expectation.
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(stored().value("password"), kPassword);
}

TEST_F(ChangeLoginPasswordTest, EntriesAreMaskedRowsAndHintAsLaidOut) {
    EXPECT_EQ(_screen->title(), "修改登陆密码");
    for (MobileChangeView* row : {_screen->currentPasswordChangeView(), _screen->passwordChangeView(),
                                  _screen->confirmPasswordChangeView()}) {
        EXPECT_TRUE(row->mobilePhoneTextField()->isSecureTextEntry());
        EXPECT_EQ(row->frame().height(), 50);
        EXPECT_EQ(row->mobilePhoneTextField()->frame().width(), 220);
    }
    // The first row sits 8 below 64, and each row is 50 high with a 1 gap, so the third row starts
    // at 72 + 2 × 51 = 174.
    EXPECT_EQ(_screen->currentPasswordChangeView()->frame().top(), 64 + 8);
    EXPECT_EQ(_screen->confirmPasswordChangeView()->frame().top(), 64 + 8 + 50 + 1 + 50 + 1);
    EXPECT_TRUE(driver::visibleTexts(_screen->view()).contains("密码长度至少6个字符，最多32个字符"));
    EXPECT_EQ(_screen->orangeButtonView()->frame().size(), QSizeF(200, 30));
}

// The rule is a hint only: a one-character password goes out as typed; the new password is kept
// only once the service took it.
TEST_F(ChangeLoginPasswordTest, SuccessSendsTheEntriesAsTypedAndKeepsTheNewPassword) {
    reply(kPasswordPath, R"({"status":10000,"msg":"修改成功"})");
    const QVariantMap before = stored();
    // The counter tracks "UPDATE_ME_VIEW" posts; a password change is expected to post none of
    // them.
    NotificationCounter updates("UPDATE_ME_VIEW");
    // The leading space in the current password and the one-character new password show that
    // nothing is trimmed or length-checked before sending.
    driver::typeText(_screen->currentPasswordChangeView()->mobilePhoneTextField(), " old secret");
    driver::typeText(_screen->passwordChangeView()->mobilePhoneTextField(), "x");
    driver::typeText(_screen->confirmPasswordChangeView()->mobilePhoneTextField(), "x");
    driver::tap(_screen->orangeButtonView()->orangeButton());

    ASSERT_TRUE(waitForPop(_screen.get()));
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kPasswordPath));
    EXPECT_EQ(request.method, "POST");
    // The keys of a QVariantMap come back sorted, so this also checks that no other field is sent.
    EXPECT_EQ(request.formFields.keys(), QStringList({"access_token", "oldpassword", "password", "phone"}));
    EXPECT_EQ(request.formFields.value("phone"), kPhone);
    EXPECT_EQ(request.formFields.value("oldpassword"), " old secret");
    EXPECT_EQ(request.formFields.value("password"), "x");
    EXPECT_EQ(request.formFields.value("access_token"), kToken);

    // Only the password differs afterwards; every other stored value stays as it was, and the new
    // password also sits in the secret store.
    QVariantMap expected = before;
    expected.insert("password", "x");
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(kits::SecretStore::shared().readSecret("password"), QString("x"));
    EXPECT_EQ(updates.count(), 0);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(ChangeLoginPasswordTest, RefusalShowsTheMessageAndKeepsTheOldPassword) {
    reply(kPasswordPath, kRefusal);
    enter("wrong", "new-one", "new-one");
    EXPECT_EQ(takeAlertMessage(), "当前密码错误");
    // No progress overlay is left after the refusal, and the typed entries stay so the user can
    // correct them.
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_screen->view()).isEmpty());
    EXPECT_EQ(topScreen(), _screen.get());
    EXPECT_EQ(stored().value("password"), kPassword);
    EXPECT_EQ(_screen->passwordChangeView()->mobilePhoneTextField()->text(), "new-one");
}

TEST_F(ChangeLoginPasswordTest, WithoutAStoreTheButtonDoesNothingAndAStoreWithoutPhoneSendsItEmpty) {
    // Without a store, the button sends nothing and shows no alert. A freshly generated store has
    // no phone or token, and the request still goes out with both of them empty.
    removeStore();
    enter("old", "new-one", "new-one");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(driver::visibleAlert(), nullptr);

    _store.generateUserInfo();
    reply(kPasswordPath, R"({"status":20002,"msg":"手机号不能为空"})");
    enter("old", "new-one", "new-one");
    EXPECT_EQ(takeAlertMessage(), "手机号不能为空");
    EXPECT_EQ(_server.lastRequest().formFields.value("phone"), "");
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), "");
}

class ChangeUserNameTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        signIn();
        _screen = show(ui::ViewController::create<ChangeUserNameViewController>());
    }

    [[nodiscard]] ui::TextField* entry() const { return _screen->userNameView()->userNameTextField(); }
    void tapConfirm() { driver::tap(_screen->orangeButtonView()->orangeButton()); }

    std::shared_ptr<ChangeUserNameViewController> _screen;
};

TEST_F(ChangeUserNameTest, EmptyEntryAlertsAndSendsNothing) {
    EXPECT_EQ(_screen->title(), "修改用户名");
    EXPECT_TRUE(driver::visibleTexts(_screen->view())
                    .contains("以中文或英文字母开头，限5-20个字符，一个汉字为两个字符"));
    tapConfirm();
    EXPECT_EQ(takeAlertMessage(), "请输入用户名");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

// The nickname stored is the one that was sent, even when the entry changed while the request ran.
TEST_F(ChangeUserNameTest, SuccessStoresTheNicknameThatWasSent) {
    // The 300 ms delay gives the test time to change the entry after the request has left. This
    // shows that the stored nickname comes from the request, not from the field when the reply
    // arrives.
    _server.setReply(path(kNamePath), [] {
        teststub::StubReply late = teststub::StubReply::json(R"({"status":10000,"msg":"修改成功"})");
        late.delayMilliseconds = 300;
        return late;
    }());
    driver::typeText(entry(), "1 z");
    tapConfirm();
    // Waiting for the request before changing the text makes sure that "1 z" was the value sent.
    ASSERT_TRUE(_server.waitForRequests(1));
    entry()->setText("typed later");

    ASSERT_TRUE(waitForPop(_screen.get()));
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kNamePath));
    EXPECT_EQ(request.formFields.keys(), QStringList({"access_token", "name"}));
    EXPECT_EQ(request.formFields.value("access_token"), kToken);
    EXPECT_EQ(request.formFields.value("name"), "1 z");
    EXPECT_EQ(stored().value("userNickName"), "1 z");
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(ChangeUserNameTest, RefusalShowsTheMessageAndKeepsTheOldNickname) {
    reply(kNamePath, R"({"status":20003,"msg":"用户名已被占用"})");
    driver::typeText(entry(), "小橙子");
    tapConfirm();
    EXPECT_EQ(takeAlertMessage(), "用户名已被占用");
    EXPECT_EQ(stored().value("userNickName"), "小橙");
    EXPECT_EQ(topScreen(), _screen.get());

    // A reply that is no envelope says the service is unavailable.
    _server.setReply(path(kNamePath), {500, "<html>oops</html>", "text/html"});
    tapConfirm();
    EXPECT_EQ(takeAlertMessage(), QString::fromUtf8(ServiceReply::kUnavailableMessage));
    EXPECT_EQ(stored().value("userNickName"), "小橙");
    // The overlay is also gone after this failure, so the screen can be used again.
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_screen->view()).isEmpty());
}

TEST_F(ChangeUserNameTest, ReturnAndBackgroundTouchPutTheKeyboardAway) {
    driver::typeText(entry(), "abc");
    EXPECT_TRUE(entry()->isEditing());
    // Return ends editing. Typing again starts it, and a tap on the background ends it too;
    // neither action sends the form.
    driver::pressReturn(entry());
    EXPECT_FALSE(entry()->isEditing());
    driver::typeText(entry(), "d");
    driver::tapBackground(_screen->view());
    EXPECT_FALSE(entry()->isEditing());
    EXPECT_TRUE(_server.requests().isEmpty());
}

class ChangeMobileFormTest : public AccountTest {};

// The form only takes input: its buttons do nothing and the account keeps its phone number.
TEST_F(ChangeMobileFormTest, ButtonsDoNothingAndTheNumbersShowAsTyped) {
    signIn();
    const QVariantMap before = stored();
    auto screen = show(ui::ViewController::create<ChangeMobilePasswordViewController>());
    EXPECT_EQ(screen->title(), "更换手机号码");
    ui::Button* send = screen->mobileSendCodeView()->sendVerifyCodeButton()->orangeButton();
    ui::Button* save = screen->saveAndUseButton()->orangeButton();
    // The buttons are tapped once with empty fields and once with filled ones, and neither time
    // may alert, pop, send or change the store.
    driver::tap(send);
    driver::tap(save);
    driver::typeText(screen->originalMobileChangeView()->mobilePhoneTextField(), "13800138000");
    driver::typeText(screen->mobileChangeView()->mobilePhoneTextField(), "13912345678");
    driver::typeText(screen->mobileSendCodeView()->verifyCodeTextField(), "123456");
    driver::tap(send);
    driver::tap(save);
    driver::settle();

    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_EQ(topScreen(), screen.get());
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_FALSE(screen->originalMobileChangeView()->mobilePhoneTextField()->isSecureTextEntry());
    EXPECT_FALSE(screen->mobileChangeView()->mobilePhoneTextField()->isSecureTextEntry());
    const QStringList texts = driver::visibleTexts(screen->view());
    for (const char* text :
         {"原手机号码", "新手机号码", "发送验证码", "保存并使用", "13800138000", "13912345678"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    // The code field has a fixed frame in the send-code row: 110 from the left, 10 down, 100 wide
    // and 30 high.
    EXPECT_EQ(screen->mobileSendCodeView()->verifyCodeTextField()->frame(), QRectF(110, 10, 100, 30));
}

} // namespace
