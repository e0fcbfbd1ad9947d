/*
 * Exercises the app delegate's lifecycle through the test fixture: launch and quit, activation
 * changes sent as Qt application state signals, minimising, termination, opened URLs and push
 * notifications. Each test prepares a stored user and stub server replies, drives the app, and
 * then checks three things: the kit calls counted in the shared CallRecorder, the requests the
 * stub server recorded, and the user info read back through APIModel. Counts such as didForeGround
 * include the call the launch makes itself, so one activation after launch expects two.
 */
#include "app/main_tab_bar_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/push/push_kit.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/driver/driver.h"

#include <QGuiApplication>
#include <QTest>

namespace {

// Counts every call of that name the shared recorder holds for the kit, with no reset in between,
// so the totals below include the calls made by launch().
qsizetype countOf(const QString& kit, const QString& name) {
    const auto calls = kits::CallRecorder::shared().callsOf(kit);
    return std::count_if(calls.begin(), calls.end(),
                         [&](const kits::KitCall& call) { return call.name == name; });
}

// Emits the signal directly rather than moving real window focus, so the delegate reacts as if the
// platform had changed state. An Inactive then Active pair is one activation.
void setApplicationState(Qt::ApplicationState state) {
    Q_EMIT qGuiApp->applicationStateChanged(state);
}

} // namespace

TEST_F(AppTest, EachActivationRenewsTheTokenOnceAndOneRefreshThreadServesTheRun) {
    storeUser("13800138000", "old-token");
    launch();
    ASSERT_TRUE(_server.waitForRequests(2)); // the version check and the first renewal
    // Exactly one renewal after launch; the launch's own activation is the first of the three
    // activations counted below.
    ASSERT_TRUE(QTest::qWaitFor([this] { return _server.requestsTo(kRenewalPath).size() == 1; }));
    RefreshThread* thread = delegate().timerThread();
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(thread->isRunning());
    EXPECT_EQ(thread->interval(), AppDelegate::kRefreshInterval);

    // Activations 2 and 3: each Inactive and Active pair must raise the renewal count to exactly
    // the activation number, so a second renewal in one activation would not match.
    for (int activation = 2; activation <= 3; ++activation) {
        setApplicationState(Qt::ApplicationInactive);
        setApplicationState(Qt::ApplicationActive);
        ASSERT_TRUE(QTest::qWaitFor([&] { return _server.requestsTo(kRenewalPath).size() == activation; }));
    }
    // The thread started at launch must still be the delegate's thread after all activations; none
    // of them starts another.
    EXPECT_EQ(delegate().timerThread(), thread);
    // Two backgrounds from the two Inactive states, and three foregrounds: the launch plus two
    // activations.
    EXPECT_EQ(countOf("map", "willBackGround"), 2);
    EXPECT_EQ(countOf("map", "didForeGround"), 3);

    const teststub::RecordedRequest renewal = _server.requestsTo(kRenewalPath).last();
    EXPECT_EQ(renewal.formFields.value("phone"), "13800138000");
    // The reply's token is written to the stored user asynchronously, hence the wait rather than a
    // direct check.
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return APIModel().loadUserInfo().value_or(QVariantMap{}).value("accessToken") == "renewed"; }));

    // Termination must cancel the thread, and the thread must then finish within five seconds.
    delegate().applicationWillTerminate();
    EXPECT_TRUE(thread->isCancelled());
    EXPECT_TRUE(thread->wait(5000));
}

TEST_F(AppTest, WithoutAStoredUserAnActivationSendsNothing) {
    launch();
    // Waits for the update check so the launch has finished before the activation is sent.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !_server.requestsTo(kUpdatePath).isEmpty(); }));
    setApplicationState(Qt::ApplicationInactive);
    setApplicationState(Qt::ApplicationActive);
    EXPECT_EQ(countOf("map", "didForeGround"), 2);
    // With no stored user there is nothing to renew, so the renewal request is never sent and its
    // request time stays 0.
    EXPECT_EQ(delegate().fetchAccessToken()->requestTime(), 0);
}

TEST_F(AppTest, TheRefreshTimerRenewsFromItsThreadWithoutAnActivation) {
    storeUser("13800138000", "old-token");
    // A 150 ms interval lets the timer fire several times. Three renewals against a single
    // didForeGround means at least two of them came from the timer thread.
    launch(std::chrono::milliseconds(150));
    ASSERT_TRUE(QTest::qWaitFor([this] { return _server.requestsTo(kRenewalPath).size() >= 3; }));
    EXPECT_EQ(countOf("map", "didForeGround"), 1);
    // Later renewals send the token that an earlier renewal stored.
    EXPECT_EQ(_server.requestsTo(kRenewalPath).last().formFields.value("access_token"), "renewed");
}

TEST_F(AppTest, ARenewalThatFailsForGoodSignsTheUserOut) {
    launch(); // past the welcome pages
    // The first run gets past the welcome pages, so the second launch reaches the tab bar.
    quit();
    // Signed in on an earlier run whose password was kept only for that run: the fallback login
    // has nothing to send.
    storeUser("13800138000", "expired-token");
    // Status 10003 is the reply this test treats as a failure that signs the user out.
    _server.setJsonReply(kRenewalPath, R"({"status":10003,"msg":"登录已过期，请重新登录"})");
    int updates = 0;
    const auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("UPDATE_ME_VIEW"), [&updates] { ++updates; });
    launch();
    const auto signedIn = [] {
        return APIModel().loadUserInfo().value_or(QVariantMap{}).value("userIsLogin").toBool();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return !signedIn(); }));
    foundation::NotificationCenter::defaultCenter().removeObserver(observer);
    // The Me view must be told to update exactly once.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(APIModel().loadUserInfo().value_or(QVariantMap{}).value("accessToken"), "");
    EXPECT_EQ(_server.requestsTo(kRenewalPath).size(), 2);
    // No password was kept, so there must be no fallback login request.
    EXPECT_TRUE(_server.requestsTo("/custom/v1/user/login").isEmpty());

    // Tab 3 holds a navigation controller whose root is the Me page. After sign-out, that page
    // must show its signed-out info view.
    auto* tabBar = dynamic_cast<MainTabBarController*>(window()->rootViewController().get());
    ASSERT_NE(tabBar, nullptr);
    tabBar->tabBar()->tapItem(3);
    driver::settle();
    auto* navigation = dynamic_cast<ui::NavigationController*>(tabBar->viewControllers().at(3).get());
    auto* me = dynamic_cast<MeViewController*>(navigation->viewControllers().front().get());
    ASSERT_NE(me, nullptr);
    EXPECT_NE(me->meInfoTempView()->superview(), nullptr);
    driver::saveScreenshot(window(), "me-tab-after-renewal-failed");
}

TEST_F(AppTest, MinimisingEntersTheBackgroundAndResetsTheBadges) {
    launch();
    // Both badges start at 5, so the reset on minimising can be seen.
    delegate().applicationDidReceiveRemoteNotification({{"aps", QVariantMap{{"badge", 5}}}});
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(5);
    ASSERT_EQ(kits::PushKit::badge(), 5);

    window()->showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([] { return kits::PushKit::badge() == 0; }));
    EXPECT_EQ(ui::Application::sharedApplication().applicationIconBadgeNumber(), 0);
    // Minimising resets the badges once and enters the background once.
    EXPECT_EQ(countOf("push", "resetBadge"), 1);
    EXPECT_EQ(countOf("map", "willBackGround"), 1);

    // Back on screen and focused: active again.
    window()->showNormal();
    window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor([] { return countOf("map", "didForeGround") == 2; }));
    // Coming back to the foreground does not reset the badges again.
    EXPECT_EQ(countOf("push", "resetBadge"), 1);
}

TEST_F(AppTest, OpenedUrlsAndPushEventsGoToTheKits) {
    // The URL given at launch must reach the sharing kit exactly once.
    launch(AppDelegate::kRefreshInterval, {QUrl("wb122691035://response?id=1")});
    EXPECT_EQ(countOf("sharing", "handleOpenURLSourceApplicationAnnotation"), 1);

    // The first two schemes are expected to be handled through both entry points; a plain https
    // link is not handled.
    const struct {
        const char* url;
        bool handled;
    } cases[] = {
        {"tencent503694983://qzapp", true}, {"wx3260d52336b949cc://pay", true}, {"https://x.y/", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(delegate().applicationHandleOpenURL(QUrl(c.url)), c.handled);
        EXPECT_EQ(delegate().applicationOpenURLSourceApplicationAnnotation(QUrl(c.url), "com.tencent", {}),
                  c.handled);
    }

    // Starts at -1 so the check shows that the completion handler ran before the call returned,
    // and with result 0.
    int fetchResult = -1;
    delegate().applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        {{"aps", QVariantMap{{"badge", 2}}}}, [&](int result) { fetchResult = result; });
    EXPECT_EQ(fetchResult, 0);
    EXPECT_EQ(kits::PushKit::badge(), 2);
    // Device token registration happens asynchronously, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([] { return countOf("push", "registerDeviceToken") == 1; }));
}
