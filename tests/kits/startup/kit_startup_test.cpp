/*
 * Replays the app delegate's start-up sequence of kit calls and checks, through the shared
 * CallRecorder, that each call was recorded in order with its arguments. It then checks what the
 * kits answer later on the main thread: the online config notification, the device token and the
 * map delegate's states. Other tests check the form of each key in the settings file, a map start
 * without a key, and lifecycle calls and opened URLs. A test that reads the recorder clears it
 * first, so only its own calls are counted.
 */
#include "platform/foundation/settings.h"
#include "platform/kits/analytics/analytics.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/core/kit_notification_center.h"
#include "platform/kits/feedback/feedback.h"
#include "platform/kits/map/map_manager.h"
#include "platform/kits/push/push_kit.h"
#include "platform/kits/sharing/share_kit.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

namespace {

// Every key passed here is read from the shared settings file.
QString setting(const char* key) {
    return foundation::Settings::shared().string(QString::fromLatin1(key));
}

// Both states start at -1, so a test can tell whether the map manager has called back yet.
struct GeneralDelegate : MapGeneralDelegate {
    void onGetNetworkState(int state) override { networkState = state; }
    void onGetPermissionState(int state) override { permissionState = state; }
    int networkState = -1;
    int permissionState = -1;
};

// The start-up sequence of the app delegate, kit calls only, with the keys of the settings file.
void runStartUpSequence(QObject* appDelegate, MapManager& mapManager, GeneralDelegate& generalDelegate,
                        QVariantMap& onlineConfig, bool& onlineConfigArrived) {
    Analytics::setLogEnabled(true);
    Analytics::setAppVersion("2.1.7");
    Analytics::startWithAppkeyReportPolicyChannelId(setting("kits/analytics_key"), 0, QString());
    Analytics::updateOnlineConfig();
    // The observer is registered with the app delegate object. Its handler writes through
    // references to the test's locals, which must live until the test has waited for the
    // notification.
    KitNotificationCenter::defaultCenter().addObserver(
        Analytics::kOnlineConfigDidFinishNotification,
        [&](const KitNotification& note) {
            onlineConfig = note.userInfo;
            onlineConfigArrived = true;
        },
        appDelegate);

    Feedback::setAppkey(setting("kits/feedback_key"));

    // The connections are made in this order because the first test expects them to be recorded in
    // exactly this order.
    ShareKit::registerApp(setting("kits/share_key"));
    ShareKit::connectSinaWeibo(setting("kits/weibo_app_key"), setting("kits/weibo_app_secret"), "");
    ShareKit::connectSinaWeiboWithSdk(setting("kits/weibo_app_key"), setting("kits/weibo_app_secret"), "",
                                      "MicroblogSdk");
    ShareKit::connectQZone(setting("kits/qq_app_id"), setting("kits/qq_app_key"), "QQApi", "QQAuth");
    ShareKit::connectQQ(setting("kits/qq_app_id"), "QQApi", "QQAuth");
    ShareKit::connectWeChat(setting("kits/wechat_app_id"), setting("kits/wechat_app_secret"), "WeChatApi");

    // With a key from the settings, the start must succeed.
    EXPECT_TRUE(mapManager.startGeneralDelegate(setting("kits/map_key"), &generalDelegate));

    // Three notification types combined, with no categories.
    PushKit::registerForRemoteNotificationTypesCategories(PushKit::kBadge | PushKit::kSound | PushKit::kAlert,
                                                          {});
    PushKit::setupWithOption({});
}

} // namespace

TEST(KitStartUp, CallsAreReadBackInOrderWithTheirArguments) {
    CallRecorder::shared().clear();
    QObject appDelegate;
    MapManager mapManager;
    GeneralDelegate generalDelegate;
    // Starts with one entry, so the later emptiness check shows that the notification replaced it.
    QVariantMap onlineConfig{{"unset", true}};
    bool onlineConfigArrived = false;
    QByteArray deviceToken;
    // Set before the sequence, so a token delivered at any point after start-up is caught.
    PushKit::setDeviceTokenHandler([&](const QByteArray& token) { deviceToken = token; });

    runStartUpSequence(&appDelegate, mapManager, generalDelegate, onlineConfig, onlineConfigArrived);

    const QString weiboKey = setting("kits/weibo_app_key");
    const QString weiboSecret = setting("kits/weibo_app_secret");
    const QString qqId = setting("kits/qq_app_id");
    const std::vector<KitCall> expected{
        {"analytics", "setLogEnabled", {true}},
        {"analytics", "setAppVersion", {"2.1.7"}},
        {"analytics", "startWithAppkeyReportPolicyChannelId", {QString(), 0, QString()}},
        {"analytics", "updateOnlineConfig", {}},
        {"feedback", "setAppkey", {setting("kits/feedback_key")}},
        {"sharing", "registerApp", {setting("kits/share_key")}},
        {"sharing", "connectSinaWeibo", {weiboKey, weiboSecret, QString()}},
        {"sharing", "connectSinaWeiboWithSdk", {weiboKey, weiboSecret, QString(), "MicroblogSdk"}},
        {"sharing", "connectQZone", {qqId, setting("kits/qq_app_key"), "QQApi", "QQAuth"}},
        {"sharing", "connectQQ", {qqId, "QQApi", "QQAuth"}},
        {"sharing",
         "connectWeChat",
         {setting("kits/wechat_app_id"), setting("kits/wechat_app_secret"), "WeChatApi"}},
        {"map", "startGeneralDelegate", {setting("kits/map_key"), true}},
        {"push", "registerForRemoteNotificationTypesCategories", {7, QVariantList()}},
        {"push", "setupWithOption", {QVariantMap()}},
    };
    const auto calls = CallRecorder::shared().calls();
    // Equal sizes first, so the indexing below stays in range.
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // Names the call in any failure inside the loop.
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(calls[i].kit, expected[i].kit);
        EXPECT_EQ(calls[i].name, expected[i].name);
        EXPECT_EQ(calls[i].arguments, expected[i].arguments);
    }

    // What the kits answer afterwards, on the main thread.
    EXPECT_TRUE(QTest::qWaitFor([&] { return onlineConfigArrived && !deviceToken.isEmpty(); }));
    // The online config arrives empty.
    EXPECT_TRUE(onlineConfig.isEmpty());
    EXPECT_EQ(deviceToken.size(), 32);
    EXPECT_EQ(generalDelegate.permissionState, MapManager::kStateOk);
    // The network state only has to have been reported, whatever its value.
    EXPECT_NE(generalDelegate.networkState, -1);
}

// Each key must exist in the settings and match its pattern in full; the ^ and $ anchors make
// partial matches fail, and the analytics key has to be empty.
TEST(KitStartUp, KeysHaveTheFormsTheServicesExpect) {
    const struct {
        const char* key;
        const char* pattern;
    } cases[] = {
        {"kits/analytics_key", "^$"},
        {"kits/feedback_key", "^[0-9a-fA-F]{24}$"},
        {"kits/share_key", "^[0-9A-Za-z]{5}$"},
        {"kits/weibo_app_key", "^[0-9]{9}$"},
        {"kits/weibo_app_secret", "^[0-9a-fA-F]{32}$"},
        {"kits/qq_app_id", "^[0-9]{9}$"},
        {"kits/qq_app_key", "^[0-9a-fA-F]{32}$"},
        {"kits/wechat_app_id", "^[a-z]{2}[0-9a-f]{16}$"},
        {"kits/wechat_app_secret", "^[0-9a-fA-F]{32}$"},
        {"kits/map_key", "^[0-9A-Za-z]{24}$"},
        {"storage/form_api_secret", "^[A-Za-z0-9+/]{27}=$"},
        {"storage/bucket", "^quellary$"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(foundation::Settings::shared().contains(c.key));
        EXPECT_TRUE(QRegularExpression(c.pattern).match(setting(c.key)).hasMatch());
    }
}

// With an empty key the start returns false, yet the permission state still arrives later as
// kPermissionStateNoKey.
TEST(KitStartUp, MapStartWithoutKeyAnswersNoAndReportsThePermission) {
    MapManager mapManager;
    GeneralDelegate generalDelegate;
    EXPECT_FALSE(mapManager.startGeneralDelegate("", &generalDelegate));
    EXPECT_TRUE(QTest::qWaitFor([&] { return generalDelegate.permissionState != -1; }));
    EXPECT_EQ(generalDelegate.permissionState, MapManager::kPermissionStateNoKey);
}

TEST(KitStartUp, LifecycleCallsAndOpenedUrls) {
    // Connected before the recorder is cleared, so the return URLs below match but the connect
    // calls are not read back.
    ShareKit::connectSinaWeibo(setting("kits/weibo_app_key"), setting("kits/weibo_app_secret"), "");
    ShareKit::connectWeChat(setting("kits/wechat_app_id"), setting("kits/wechat_app_secret"), "WeChatApi");
    CallRecorder::shared().clear();
    QObject appDelegate;

    MapViews::willBackGround();
    // The badge inside "aps" sets the badge count, and resetBadge brings it back to 0.
    PushKit::handleRemoteNotification({{"aps", QVariantMap{{"badge", 3}}}});
    EXPECT_EQ(PushKit::badge(), 3);
    PushKit::resetBadge();
    EXPECT_EQ(PushKit::badge(), 0);
    MapViews::didForeGround();

    // Weibo returns on a scheme of "wb" plus its app key, and WeChat on its app id.
    const QUrl weiboReturn("wb" + setting("kits/weibo_app_key") + "://response?id=1");
    const QUrl weChatReturn(setting("kits/wechat_app_id") + "://oauth?code=x");
    EXPECT_TRUE(ShareKit::handleOpenURL(weiboReturn, &appDelegate));
    EXPECT_TRUE(
        ShareKit::handleOpenURLSourceApplicationAnnotation(weChatReturn, "other.app", {}, &appDelegate));
    // A URL of no connected service is declined but is still recorded as a handleOpenURL call.
    EXPECT_FALSE(ShareKit::handleOpenURL(QUrl("https://example.com/"), &appDelegate));

    // Every recorded call as "kit.name", in order.
    QStringList names;
    for (const auto& call : CallRecorder::shared().calls()) {
        names << call.kit + "." + call.name;
    }
    EXPECT_EQ(names,
              QStringList({"map.willBackGround", "push.handleRemoteNotification", "push.resetBadge",
                           "map.didForeGround", "sharing.handleOpenURL",
                           "sharing.handleOpenURLSourceApplicationAnnotation", "sharing.handleOpenURL"}));
}
