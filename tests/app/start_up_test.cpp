/*
 * Checks what the app does at launch, using a test fixture that starts the app against a stub
 * server. The kit call recorder and the stub server's request log are inspected after launch.
 * WindowWatcher is installed as an application-wide event filter before launching. It snapshots
 * the recorder, the update model and a user default at the window's first child and at its first
 * show, so the tests can say what had already happened at each point. Other tests cover the
 * first-launch flag and how launch copes with damaged stored files.
 */
#include "app/main_tab_bar_controller.h"
#include "app/welcome_view_controller.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/data_folder.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/update_model.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <typeinfo>

namespace {

// Reads a key from the shared settings, so the expected kit arguments follow whatever keys the
// configuration holds.
QString setting(const char* key) {
    return foundation::Settings::shared().string(QLatin1String(key));
}

// Flattens recorded calls into "kit.name" strings, keeping their order. For example, kit "push"
// with name "setupWithOption" becomes "push.setupWithOption", so whole sequences compare as one
// list.
QStringList callNames(const std::vector<kits::KitCall>& calls) {
    QStringList names;
    for (const kits::KitCall& call : calls) {
        names.append(call.kit + QLatin1Char('.') + call.name);
    }
    return names;
}

// What had happened when the window was made and when it showed.
class WindowWatcher : public QObject {
public:
    // Holds a reference to the test's pointer, not a copy. The pointer is still null when the
    // watcher is built and is set only by the launch callback; until then the filter ignores every
    // event. Installing on qApp lets it see the window's events before the test can reach the
    // window.
    explicit WindowWatcher(AppDelegate*& delegate)
        : _delegate(delegate) {
        qApp->installEventFilter(this);
    }
    ~WindowWatcher() override { qApp->removeEventFilter(this); }

    // Each snapshot is optional so it is taken once, at the first matching event; later events
    // leave it unchanged. A snapshot still empty after launch means its event never came.
    std::optional<std::vector<kits::KitCall>> callsAtCreation;
    std::optional<std::vector<kits::KitCall>> callsAtShow;
    QVariantMap updateFieldsAtCreation;
    std::optional<bool> firstTimeLoginAtShow;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only windows matter, and only once the delegate exists. Returning false everywhere lets
        // every event go on to its target.
        if (!qobject_cast<ui::Window*>(watched) || !_delegate) {
            return false;
        }
        // The window's first child (its status bar strip) arrives inside its constructor.
        if (event->type() == QEvent::ChildAdded && !callsAtCreation) {
            callsAtCreation = kits::CallRecorder::shared().calls();
            updateFieldsAtCreation = _delegate->updateModel()->parameters();
        } else if (event->type() == QEvent::Show && !callsAtShow) {
            callsAtShow = kits::CallRecorder::shared().calls();
            firstTimeLoginAtShow = foundation::UserDefaults::standardUserDefaults().boolForKey(
                QLatin1String(AppDelegate::kFirstTimeLoginKey));
        }
        return false;
    }

private:
    AppDelegate*& _delegate;
};

} // namespace

TEST_F(AppTest, StartUpCallsTheKitsInOrderAndChecksTheVersionBeforeTheWindow) {
    AppDelegate* current = nullptr;
    WindowWatcher watcher(current);
    launch(AppDelegate::kRefreshInterval, {}, [&current](AppDelegate* created) { current = created; });

    const QStringList beforeWindow{
        "analytics.setLogEnabled",
        "analytics.setAppVersion",
        "analytics.startWithAppkeyReportPolicyChannelId",
        "analytics.updateOnlineConfig",
        "feedback.setAppkey",
        "sharing.registerApp",
        "sharing.connectSinaWeibo",
        "sharing.connectSinaWeiboWithSdk",
        "sharing.connectQZone",
        "sharing.connectQQ",
        "sharing.connectWeChat",
    };
    // Both snapshots must exist before they are dereferenced below.
    ASSERT_TRUE(watcher.callsAtCreation && watcher.callsAtShow);
    EXPECT_EQ(callNames(*watcher.callsAtCreation), beforeWindow);
    // The map kit is the only call made between the window's creation and its showing.
    EXPECT_EQ(callNames(*watcher.callsAtShow), beforeWindow + QStringList{"map.startGeneralDelegate"});
    // The version check was sent before the window was made.
    EXPECT_EQ(watcher.updateFieldsAtCreation.value("os_type"), "1");
    EXPECT_EQ(watcher.updateFieldsAtCreation.value("os_version"), "2.1.7");

    const std::vector<kits::KitCall> calls = kits::CallRecorder::shared().calls();
    const QStringList names = callNames(calls);
    // Eleven names come before the window and the map kit takes index 11, so push registration
    // must sit at index 12, with setup right after it.
    const qsizetype registration = names.indexOf("push.registerForRemoteNotificationTypesCategories");
    ASSERT_EQ(registration, beforeWindow.size() + 1);
    EXPECT_EQ(names.value(registration + 1), "push.setupWithOption");
    EXPECT_EQ(calls[size_t(registration)].arguments, (QVariantList{7, QVariantList()}));
    // These indices follow beforeWindow: 1 is setAppVersion, 2 startWithAppkey…, 5
    // sharing.registerApp, 8 connectQZone (which takes the QQ id and key), and 11
    // map.startGeneralDelegate.
    EXPECT_EQ(calls[1].arguments, QVariantList{"2.1"});
    EXPECT_EQ(calls[2].arguments, (QVariantList{setting("kits/analytics_key"), 0, QString()}));
    EXPECT_EQ(calls[5].arguments, QVariantList{setting("kits/share_key")});
    EXPECT_EQ(calls[8].arguments,
              (QVariantList{setting("kits/qq_app_id"), setting("kits/qq_app_key"), "QQApi", "QQAuth"}));
    EXPECT_EQ(calls[11].arguments, (QVariantList{setting("kits/map_key"), true}));

    // The check on the wire, and the device token the push kit hands back.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !_server.requestsTo(kUpdatePath).isEmpty(); }));
    // The request travels asynchronously, so the wait above keeps the event loop running until the
    // stub server has recorded it.
    const teststub::RecordedRequest check = _server.requestsTo(kUpdatePath).first();
    EXPECT_EQ(check.method, "POST");
    EXPECT_EQ(check.formFields.value("os_type"), "1");
    EXPECT_EQ(check.formFields.value("os_version"), "2.1.7");
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return callNames(kits::CallRecorder::shared().calls()).contains("push.registerDeviceToken"); }));
}

// The stub answers the version check with a new_version record. Launch must store that record
// where loadNewVersionInfo reads it, which the wait polls for.
TEST_F(AppTest, NewVersionRecordOfTheCheckIsStored) {
    _server.setJsonReply(kUpdatePath, R"({"status":10000,"new_version":{"os_version":"2.2.0","name":"新版",
                                          "content":"修复","dlurl":"http://example.com/q"}})");
    launch();
    ASSERT_TRUE(QTest::qWaitFor([] { return UpdateModel::loadNewVersionInfo().has_value(); }));
    EXPECT_EQ(UpdateModel::loadNewVersionInfo()->value("os_version"), "2.2.0");
}

TEST_F(AppTest, FirstLaunchShowsTheWelcomePagesAndTheSecondTheTabBarOnTheHomeTab) {
    ui::installAccessibility();
    AppDelegate* current = nullptr;
    WindowWatcher watcher(current);
    launch(AppDelegate::kRefreshInterval, {}, [&current](AppDelegate* created) { current = created; });

    const ui::ViewControllerPtr root = window()->rootViewController();
    ASSERT_TRUE(root);
    EXPECT_EQ(typeid(*root), typeid(WelcomeViewController));
    // A screen reader finds the app's window by its name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window())->text(QAccessible::Name), "Quellary");
    ASSERT_TRUE(watcher.firstTimeLoginAtShow.has_value());
    // The flag reads false when the window shows, yet a value is stored by the end of launch, so
    // the second launch takes the other branch.
    EXPECT_FALSE(*watcher.firstTimeLoginAtShow);
    EXPECT_TRUE(foundation::UserDefaults::standardUserDefaults().hasStoredValueForKey(
        QLatin1String(AppDelegate::kFirstTimeLoginKey)));

    // Quit on the welcome pages: the next launch goes straight to the tab bar.
    current = nullptr;
    // current was cleared first, and this launch passes no callback, so the watcher ignores it.
    quit();
    launch();
    const ui::ViewControllerPtr second = window()->rootViewController();
    ASSERT_TRUE(second);
    // ASSERT rather than EXPECT, because the static_cast below is valid only for this exact type.
    ASSERT_EQ(typeid(*second), typeid(MainTabBarController));
    auto& tabBar = static_cast<MainTabBarController&>(*second);
    EXPECT_EQ(tabBar.selectedIndex(), 0);
    EXPECT_EQ(tabBar.viewControllers().size(), 4u);
}

TEST_F(AppTest, ALaunchSurvivesADeepUserStoreAndClearsTheLeftoversOfKilledWrites) {
    const QString store = foundation::DataFolder::documentsFile(QStringLiteral("UserInfo.plist"));
    const QString leftovers[] = {
        store + QStringLiteral(".k1LLed") + foundation::AtomicFile::kTemporarySuffix,
        foundation::DataFolder::preferencesPath() + QStringLiteral("/quellary.defaults.plist.x2Y3z4") +
            foundation::AtomicFile::kTemporarySuffix,
    };
    // Files named like interrupted atomic writes, one beside the user store and one in the
    // preferences folder, each holding only a truncated header.
    for (const QString& path : leftovers) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml");
    }
    QFile deep(store);
    ASSERT_TRUE(deep.open(QIODevice::WriteOnly));
    // Thirty thousand nested arrays make a store that the launch must get through. The test then
    // expects the store moved aside.
    deep.write("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>" +
               QByteArray("<array>").repeated(30000) + QByteArray("</array>").repeated(30000) +
               "</dict></plist>");
    deep.close();

    launch();
    // Becoming active is driven by hand, and settle lets the queued work finish before the files
    // are checked.
    delegate().applicationDidBecomeActive();
    driver::settle();
    for (const QString& path : leftovers) {
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    }
    // The unreadable store is renamed with a .corrupt suffix, not left in place. With no user
    // loaded, nothing was sent to kRenewalPath.
    EXPECT_FALSE(QFile::exists(store));
    EXPECT_TRUE(QFile::exists(store + QStringLiteral(".corrupt")));
    EXPECT_TRUE(_server.requestsTo(QLatin1String(kRenewalPath)).isEmpty());
}
