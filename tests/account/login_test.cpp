/*
 * Tests the login screen against a stub server: input checks that alert before anything is sent,
 * the form request a successful login sends, how the reply is written into the user info store and
 * the secret store, and what failures of the service, the network or the store leave behind. SetUp
 * pushes a new login screen for each test. login types both fields and taps the button, while some
 * tests set text directly or drive loginModel to skip the typing.
 */
#include "account/login_model.h"
#include "account/new_find_password_view_controller.h"
#include "account/new_login_view_controller.h"
#include "account/new_register_view_controller.h"
#include "platform/foundation/property_list.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_overlay.h"
#include "tests/account/sign_in_fixture.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

#include <QDir>

namespace {

constexpr auto kLoginPath = "/user/login";

class LoginTest : public SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        _login = show(ui::ViewController::create<NewLoginViewController>());
    }

    // Typing goes through the driver, so the fields are edited the way a user would edit them;
    // setText is used where only the values matter.
    void login(const QString& phone, const QString& password) {
        driver::typeText(_login->mobileTextField(), phone);
        driver::typeText(_login->passwordTextField(), password);
        driver::tap(_login->loginButton());
    }

    std::shared_ptr<NewLoginViewController> _login;
};

TEST_F(LoginTest, EmptyEntriesAlertTheFirstMissingOneAndSendNothing) {
    struct Case {
        QString phone;
        QString password;
        QString message;
    };
    // The phone is checked before the password, so with both empty only the phone prompt appears.
    const Case cases[] = {
        {"", "", "请输入手机号码"},
        {"", "secret", "请输入手机号码"},
        {"13800138000", "", "请输入密码"},
    };
    for (const Case& entry : cases) {
        _login->mobileTextField()->setText(entry.phone);
        _login->passwordTextField()->setText(entry.password);
        driver::tap(_login->loginButton());
        EXPECT_EQ(takeAlertMessage(), entry.message) << entry.phone.toStdString();
        // Each tap raises a single alert; once it is taken none is left showing.
        EXPECT_EQ(driver::visibleAlert(), nullptr);
    }
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
    // Failed checks must create no store at all.
    EXPECT_FALSE(_store.loadUserInfo());
}

TEST_F(LoginTest, SuccessSendsTheEntriesAsTypedStoresTheAccountAndPopsToTheRoot) {
    // balance 12345 is in fen and avatar is null, to exercise the yuan conversion and the null
    // handling in one reply.
    reply(kLoginPath, R"({"status":10000,"msg":"状态正常","userid":42,"name":"小橙","avatar":null,
        "ulevel":3,"balance":12345,"access_token":"tok-1","lastloginip":"10.0.0.8","lastlogintime":1700000000})");
    int stackAtPost = 0;
    NotificationCounter updates(QStringLiteral("UPDATE_ME_VIEW"),
                                [&] { stackAtPost = int(_navigation->viewControllers().size()); });

    // Spaces around and inside the password show that the entry is sent and stored without
    // trimming.
    login(QStringLiteral("13800138000"), QStringLiteral(" pass word "));

    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));
    const teststub::RecordedRequest request = _server.lastRequest();
    EXPECT_EQ(request.path, path(kLoginPath));
    EXPECT_EQ(request.method, "POST");
    // Exactly two form fields are sent; keys() lists them in sorted order.
    EXPECT_EQ(request.formFields.keys(), QStringList({"password", "phone"}));
    EXPECT_EQ(request.formFields.value("phone"), "13800138000");
    EXPECT_EQ(request.formFields.value("password"), " pass word ");

    EXPECT_EQ(updates.count(), 1);
    // 2 means the login screen was still above the root when UPDATE_ME_VIEW was posted.
    EXPECT_EQ(stackAtPost, 2) << "posted before the pop";
    // The progress overlay shown while sending must be gone once the login succeeds.
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_login->view()).isEmpty());

    const QVariantMap stored = _store.loadUserInfo().value_or(QVariantMap{});
    // The numeric userid comes back from the store as the text 42.
    EXPECT_EQ(stored.value("userId"), "42");
    EXPECT_EQ(stored.value("userNickName"), "小橙");
    EXPECT_EQ(stored.value("avatar"), "") << "a null from the service is stored as empty text";
    EXPECT_EQ(stored.value("ulevel").toInt(), 3);
    // 12345 fen becomes 123.45 yuan, the same conversion BalanceIsStoredInYuan traces case by
    // case.
    EXPECT_EQ(stored.value("balance"), "123.45");
    EXPECT_EQ(stored.value("accessToken"), "tok-1");
    EXPECT_EQ(stored.value("userLastLoginIP"), "10.0.0.8");
    EXPECT_EQ(stored.value("userLastLoginTime").toLongLong(), 1700000000);
    EXPECT_EQ(stored.value("userIsLogin"), true);
    EXPECT_EQ(stored.value("phone"), "13800138000");
    EXPECT_EQ(stored.value("password"), " pass word ");
    // Keys that the login reply does not fill still exist in the store as empty text.
    for (const char* untouched : {"userPhoneNumber", "userLevel", "userAccountRemains"}) {
        EXPECT_EQ(stored.value(QLatin1String(untouched)), "") << untouched;
    }
    const QVariantMap file =
        foundation::PropertyList::readDictionary(UserInfoStore::path()).value_or(QVariantMap{});
    // loadUserInfo returns the password, but the file itself lacks it, so the store merges it in
    // from the secret store.
    EXPECT_FALSE(file.contains("password")) << "the password lives in the secret store";
}

// A reply without a usable balance stores "0", also over the balance an earlier session stored.
TEST_F(LoginTest, BalanceIsStoredInYuan) {
    // Worked values: 5 fen gives 0.05, 100 gives 1 without trailing zeros, 10000000 gives 100000,
    // and a missing, textual, negative or null balance gives 0.
    const std::pair<QByteArray, QString> cases[] = {{R"("balance":5,)", "0.05"},
                                                    {R"("balance":100,)", "1"},
                                                    {"", "0"},
                                                    {R"("balance":"12元",)", "0"},
                                                    {R"("balance":-500,)", "0"},
                                                    {R"("balance":null,)", "0"},
                                                    {R"("balance":10000000,)", "100000"},
                                                    {R"("balance":123456789,)", "1234567.89"}};
    // The second pass seeds a balance of 88 first, showing that a fallback of 0 overwrites an
    // earlier value rather than keeping it.
    for (const bool earlierSession : {false, true}) {
        for (const auto& [field, balance] : cases) {
            removeStore();
            if (earlierSession) {
                _store.generateUserInfo();
                ASSERT_TRUE(_store.saveUserInfoWithInfoDict({{"balance", "88"}}));
            }
            // The field text is spliced between status and userid; the empty case leaves balance
            // out of the reply entirely.
            reply(kLoginPath, R"({"status":10000,)" + field +
                                  R"("userid":1,"name":"a","avatar":"","ulevel":1,"access_token":"t",
                                  "lastloginip":"","lastlogintime":""})");
            // Drives the login model directly, which skips the screen and its navigation on each
            // repeat.
            _login->loginModel().setPhoneAndPassword(QStringLiteral("1"), QStringLiteral("2"));
            _login->loginModel().startFetchingFromServer();
            // The access token t appears only once the reply has been written, so it marks the end
            // of each login.
            ASSERT_TRUE(driver::waitFor(
                [&] { return _store.loadUserInfo().value_or(QVariantMap{}).value("accessToken") == "t"; }));
            EXPECT_EQ(_store.loadUserInfo()->value("balance"), balance)
                << field.toStdString() << (earlierSession ? " over an earlier session's" : "");
        }
    }
}

TEST_F(LoginTest, NullsInsideTheReplyAreStoredAsEmptyText) {
    // Nulls sit inside a nested map and a list as well as at top level.
    reply(kLoginPath, R"({"status":10000,"userid":7,"name":"a","avatar":"","access_token":"t",
        "ulevel":{"name":null,"marks":[null,2]},"lastloginip":null,"lastlogintime":""})");
    login(QStringLiteral("13800138000"), QStringLiteral("secret"));
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));
    const QVariantMap stored = _store.loadUserInfo().value_or(QVariantMap{});
    EXPECT_EQ(stored.value("accessToken"), "t");
    EXPECT_EQ(stored.value("userLastLoginIP"), "");
    // Nested nulls also become empty strings at every depth, while the number 2 is kept as it was.
    EXPECT_EQ(stored.value("ulevel"),
              QVariant(QVariantMap{{"name", QString()}, {"marks", QVariantList{QString(), 2}}}));
}

TEST_F(LoginTest, AStoreThatRefusesTheWriteIsAFailedLogin) {
    // A folder where the file should be: the store can be neither created nor written.
    ASSERT_TRUE(QDir().mkpath(UserInfoStore::path()));
    reply(kLoginPath, R"({"status":10000,"userid":7,"name":"a","avatar":"","ulevel":1,"balance":0,
        "access_token":"t","lastloginip":"","lastlogintime":""})");
    NotificationCounter updates(QStringLiteral("UPDATE_ME_VIEW"));
    login(QStringLiteral("13800138000"), QStringLiteral("secret"));
    EXPECT_EQ(takeAlertMessage(), "登录信息保存失败，请稍后重试");
    // A failed save keeps the login screen on top and posts nothing.
    EXPECT_EQ(topScreen(), _login.get());
    EXPECT_EQ(updates.count(), 0);
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_login->view()).isEmpty());
    // Removing the directory lets later tests create the store again.
    EXPECT_TRUE(QDir(UserInfoStore::path()).removeRecursively());
}

TEST_F(LoginTest, FailureShowsTheMessageAndKeepsTheScreenAndStore) {
    // A store already exists, so the test can show that a failed login adds no credentials to it.
    _store.generateUserInfo();
    // A service error status shows the reply's own msg, while an HTTP 500 or a body that is not
    // JSON shows the generic unavailable message.
    const std::pair<teststub::StubReply, QString> cases[] = {
        {teststub::StubReply::json(R"({"status":10005,"msg":"手机号或密码错误"})"), "手机号或密码错误"},
        {teststub::StubReply::json(R"({"status":10000})", 500), "服务暂时不可用，请稍后重试"},
        {teststub::StubReply::json("<html>busy</html>"), "服务暂时不可用，请稍后重试"},
    };
    for (const auto& [answer, message] : cases) {
        _server.setReply(path(kLoginPath), answer);
        _login->mobileTextField()->setText(QStringLiteral("13800138000"));
        _login->passwordTextField()->setText(QStringLiteral("wrong"));
        driver::tap(_login->loginButton());
        EXPECT_EQ(takeAlertMessage(), message);
        EXPECT_EQ(topScreen(), _login.get());
        // The typed password survives the failure, so the user can correct it.
        EXPECT_EQ(_login->passwordTextField()->text(), "wrong");
        EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(_login->view()).isEmpty());
        const QVariantMap stored = _store.loadUserInfo().value_or(QVariantMap{});
        EXPECT_FALSE(stored.contains("phone")) << "credentials are written only after a successful login";
        EXPECT_FALSE(stored.contains("password"));
    }
}

TEST_F(LoginTest, AServiceThatCannotBeReachedSaysSo) {
    {
        // The stub is destroyed at the closing brace, so the host setting is left pointing at an
        // origin where nothing answers.
        teststub::StubServer stopped;
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), stopped.origin());
    }
    login(QStringLiteral("13800138000"), QStringLiteral("secret"));
    EXPECT_EQ(takeAlertMessage(), "当前网络不可达，请检查网络连接");
    EXPECT_EQ(topScreen(), _login.get());
    EXPECT_FALSE(_store.loadUserInfo());
}

TEST_F(LoginTest, RegisterItemAndForgotPasswordOpenTheirScreensHandedThisOne) {
    driver::tap(_login->registerButton());
    ASSERT_NE(waitForScreen<NewRegisterViewController>(), nullptr);
    // Both pushed screens are given the login controller itself.
    EXPECT_EQ(dynamic_cast<NewRegisterViewController*>(topScreen())->loginViewController(), _login);
    _navigation->popViewController(false);

    driver::tap(_login->forgetPasswordButton());
    ASSERT_NE(waitForScreen<NewFindPasswordViewController>(), nullptr);
    EXPECT_EQ(dynamic_cast<NewFindPasswordViewController*>(topScreen())->loginViewController(), _login);
}

TEST_F(LoginTest, StylesTheBarAndShowsTheForm) {
    ui::NavigationBar* bar = _navigation->navigationBar();
    EXPECT_EQ(bar->title(), "我要登陆");
    // The bar tint is pure orange: full red, half green, no blue.
    EXPECT_EQ(bar->barTintColor(), QColor::fromRgbF(1, 0.5, 0));
    EXPECT_EQ(bar->titleTextAttributes().foregroundColor, QColor(Qt::white));
    EXPECT_EQ(bar->rightItemViews(), QList<ui::View*>({_login->registerButton()}));
    EXPECT_EQ(_login->registerButton()->frame().size(), QSizeF(52, 25));
    const QStringList texts = driver::visibleTexts(_login->view());
    EXPECT_EQ(_login->mobileTextField()->placeholder(), "请输入手机号码");
    EXPECT_EQ(_login->passwordTextField()->placeholder(), "请输入密码");
    EXPECT_TRUE(_login->passwordTextField()->isSecureTextEntry());
    for (const char* text : {"忘记密码？", "登    陆"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    // The login button rests 160 points above the view's bottom, matching the -160 resting
    // constant of the login cases in KeyboardLiftTest.
    EXPECT_EQ(_login->loginButton()->frame().bottom(), _login->view()->bounds().bottom() - 160);
}

} // namespace
