/*
 * Runs the whole sign-up and sign-in flow from the Me tab against the in-process demo service,
 * with no canned replies. The user registers a new number using the SMS code the service holds,
 * returns to the login screen the Me tab opened, and logs in. The stored user info and the Me
 * tab's header are then checked.
 */
#include "account/new_register_detail_view_controller.h"
#include "account/new_register_view_controller.h"
#include "platform/foundation/values.h"
#include "tests/account/me_tab_end_to_end.h"
#include "widgets/orange_check_box.h"
#include "widgets/verify_code_button.h"

namespace {

constexpr auto kNewPhone = "13912345678";
constexpr auto kNewPassword = "orange-2026";
constexpr auto kNickName = "橙子";

using SignInEndToEnd = DemoMeTabTest;

TEST_F(SignInEndToEnd, RegisterANewNumberThenLogInAndTheMeTabShowsTheUser) {
    // Before any login, the placeholder header is in the view tree; after login it is swapped for
    // the user's header.
    ASSERT_NE(_me->meInfoTempView()->superview(), nullptr);
    driver::tap(_me->meInfoTempView()->infoButton());
    auto* login = waitForScreen<NewLoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());

    driver::tap(login->registerButton());
    auto* registration = waitForScreen<NewRegisterViewController>();
    ASSERT_NE(registration, nullptr);
    driver::typeText(registration->mobileTextField(), QLatin1String(kNewPhone));
    driver::tap(registration->verifyCodeButton());
    // The code is read from the service once it has one for this number, so the test types exactly
    // what the service expects.
    ASSERT_TRUE(driver::waitFor([&] { return !_service.smsCode(QLatin1String(kNewPhone)).isEmpty(); }));
    driver::typeText(registration->verifyCodeTextField(), _service.smsCode(QLatin1String(kNewPhone)));
    driver::tap(registration->checkBox());
    driver::tap(registration->nextStepButton());

    auto* detail = waitForScreen<NewRegisterDetailViewController>();
    ASSERT_NE(detail, nullptr);
    driver::typeText(detail->nicknameTextField(), QString::fromUtf8(kNickName));
    driver::typeText(detail->passwordTextField(), QLatin1String(kNewPassword));
    driver::typeText(detail->rePasswordTextField(), QLatin1String(kNewPassword));
    driver::tap(detail->registerButton());
    // The same login screen instance comes back, with no alert left showing.
    ASSERT_EQ(waitForScreen<NewLoginViewController>(), login);
    EXPECT_EQ(driver::visibleAlert(), nullptr);

    driver::typeText(login->mobileTextField(), QLatin1String(kNewPhone));
    driver::typeText(login->passwordTextField(), QLatin1String(kNewPassword));
    driver::tap(login->loginButton());
    ASSERT_NE(waitForScreen<MeViewController>(), nullptr);
    EXPECT_EQ(driver::visibleAlert(), nullptr);

    const QVariantMap stored = _store.loadUserInfo().value_or(QVariantMap{});
    // Unlike registration alone, a real login stores an access token alongside the user's details.
    EXPECT_FALSE(foundation::textOf(stored.value("accessToken")).isEmpty());
    EXPECT_EQ(stored.value("userNickName"), QString::fromUtf8(kNickName));
    EXPECT_EQ(stored.value("phone"), kNewPhone);
    EXPECT_EQ(stored.value("userIsLogin"), true);
    EXPECT_EQ(_me->meInfoTempView()->superview(), nullptr);
    EXPECT_NE(_me->meInfoView()->superview(), nullptr);
    EXPECT_EQ(_me->meInfoView()->meNameLabel()->text(), QString::fromUtf8(kNickName));
}

} // namespace
