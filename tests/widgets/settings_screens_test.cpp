/*
 * Tests the settings screen and the message-settings screen it opens: five switches remembered in
 * UserDefaults, row titles and layout, cache clearing, and the network diagnosis alert. The
 * fixture removes the five switch keys before each test and clears any reachability status source
 * afterwards. Stored values are checked on a UserDefaults read fresh from the preferences file,
 * not on the shared instance, so only values already written to disk count.
 */
#include "platform/foundation/data_folder.h"
#include "platform/foundation/user_defaults.h"
#include "platform/net/images/image_loader.h"
#include "platform/net/reachability/reachability.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/lists/switch.h"
#include "tests/widgets/screen_fixture.h"
#include "widgets/message_setting_detail_cell_view.h"
#include "widgets/message_setting_view.h"
#include "widgets/message_setting_view_controller.h"
#include "widgets/setting_normal_cell_view.h"
#include "widgets/setting_switch_cell_view.h"
#include "widgets/setting_view_controller.h"

#include <QImage>

namespace {

// Order matters. switches() returns views in this order: the first two are on the settings screen,
// the last three on the message-settings screen.
const QStringList kSwitchKeys{"显示我的地理位置", "开启节省流量模式", "新消息提醒", "声音", "振动"};

// The defaults as a fresh start of the app reads them from disk.
foundation::UserDefaults defaultsAfterRestart() {
    // The path is the preferences folder joined with the class's file name.
    return foundation::UserDefaults(foundation::DataFolder::preferencesPath() + QLatin1Char('/') +
                                    QLatin1String(foundation::UserDefaults::kFileName));
}

class SettingsScreens : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Removing the keys, rather than setting them false, leaves each switch with no stored
        // value. The first test relies on this to see every switch start off.
        for (const QString& key : kSwitchKeys) {
            foundation::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        }
    }
    void TearDown() override {
        net::Reachability::setStatusSource({});
        ScreenTest::TearDown();
    }

    // The switch of each remembered row, in the order of kSwitchKeys, on the screens open now.
    static std::vector<ui::Switch*> switches(SettingViewController* settings,
                                             MessageSettingViewController* messages) {
        // Needs both screens open. The message screen's rows can only be read while it exists.
        return {settings->locationCellView()->switchView(), settings->saveModeCellView()->switchView(),
                messages->detailCellView()->switchView(), messages->soundCellView()->switchView(),
                messages->vibrateCellView()->switchView()};
    }
};

TEST_F(SettingsScreens, EverySwitchStartsOffIsStoredAtOnceAndShowsAgainAfterAReopenAndARestart) {
    auto settings = push<SettingViewController>();
    driver::tap(settings->messageSettingView());
    // Tapping the row should push the message screen. If anything else is on top, the cast gives
    // null and the test stops.
    auto* messages = dynamic_cast<MessageSettingViewController*>(_navigation->topViewController());
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(_navigation->navigationBar()->backTitle(), QString());

    const auto before = switches(settings.get(), messages);
    for (ui::Switch* view : before) {
        EXPECT_FALSE(view->isOn());
    }
    // Turn on every other switch ("新消息提醒", "振动", then "显示我的地理位置" below); each is on
    // disk before its screen is left.
    for (size_t index : {2, 4}) {
        ASSERT_TRUE(driver::tap(before[index]));
        // Read from a fresh instance right after the tap, so the value must already be on disk.
        EXPECT_TRUE(defaultsAfterRestart().boolForKey(kSwitchKeys[int(index)])) << index;
    }
    back();
    ASSERT_TRUE(driver::tap(settings->locationCellView()->switchView()));
    EXPECT_TRUE(defaultsAfterRestart().boolForKey(kSwitchKeys[0]));
    back();

    // A new SettingViewController, so the switch states must come from stored values, not from the
    // earlier views.
    auto reopened = push<SettingViewController>();
    driver::tap(reopened->messageSettingView());
    auto* reopenedMessages = dynamic_cast<MessageSettingViewController*>(_navigation->topViewController());
    ASSERT_NE(reopenedMessages, nullptr);
    const auto after = switches(reopened.get(), reopenedMessages);
    const foundation::UserDefaults restarted = defaultsAfterRestart();
    for (size_t index = 0; index < after.size(); ++index) {
        const bool on = index % 2 == 0;
        EXPECT_EQ(after[index]->isOn(), on) << index;
        EXPECT_EQ(restarted.boolForKey(kSwitchKeys[int(index)]), on) << index;
    }

    // Off again is stored as off.
    driver::tap(after[4]);
    EXPECT_FALSE(defaultsAfterRestart().boolForKey(kSwitchKeys[4]));
    // Turning a switch off writes false rather than removing the key.
    EXPECT_TRUE(defaultsAfterRestart().hasStoredValueForKey(kSwitchKeys[4]));
}

TEST_F(SettingsScreens, RowsTitlesAndLayout) {
    auto settings = push<SettingViewController>();
    EXPECT_EQ(_navigation->navigationBar()->title(), "设置");
    const QStringList shown = driver::visibleTexts(settings->view());
    for (const char* text : {"消息设置", "显示我的地理位置", "开启节省流量模式", "清除缓存", "诊断网络"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    }
    // The view reaches under the bars: the first row lies 8 below the 64-point bar, then 1, 1, 10, 1.
    const ui::View* rows[] = {settings->messageSettingView(), settings->locationCellView(),
                              settings->saveModeCellView(), settings->clearCacheCellView(),
                              settings->diagnoseNetworkCellView()};
    // 64 + 8 = 72 for the first row. Each row is 45 tall, and the gaps are 1, 1, 10, 1: 72 + 46 =
    // 118, 118 + 46 = 164, 164 + 55 = 219, 219 + 46 = 265.
    const double tops[] = {72, 118, 164, 219, 265};
    for (size_t index = 0; index < 5; ++index) {
        EXPECT_EQ(rows[index]->frame(), QRectF(0, tops[index], 320, 45)) << index;
    }
    // The 12-tall arrow is centred in the 45-point row, (45 − 12) / 2 = 16.5, and its right edge
    // is 294 + 10 = 304.
    EXPECT_EQ(settings->messageSettingView()->arrowImageView()->frame(), QRectF(294, 16.5, 10, 12));
    EXPECT_EQ(settings->locationCellView()->titleLabel()->frame().left(), 8);
    EXPECT_EQ(settings->locationCellView()->switchView()->frame().right(), 304);
    driver::tap(settings->saveModeCellView()->switchView());
    driver::saveScreenshot(_window.get(), "settings");

    driver::tap(settings->messageSettingView());
    auto* messages = dynamic_cast<MessageSettingViewController*>(_navigation->topViewController());
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(_navigation->navigationBar()->title(), "消息设置");
    // The detail row is 80 tall at 72. The next rows start at 72 + 80 + 10 = 162 and 162 + 45 + 1
    // = 208.
    EXPECT_EQ(messages->detailCellView()->frame(), QRectF(0, 72, 320, 80));
    EXPECT_EQ(messages->soundCellView()->frame(), QRectF(0, 162, 320, 45));
    EXPECT_EQ(messages->vibrateCellView()->frame(), QRectF(0, 208, 320, 45));
    const QRectF title = messages->detailCellView()->titleLabel()->frame();
    const QRectF detail = messages->detailCellView()->detailLabel()->frame();
    // Title and detail centres sit at 28 and 52 within the 80-point detail cell.
    EXPECT_EQ(title.center().y(), 28);
    EXPECT_EQ(detail.center().y(), 52);
    EXPECT_EQ(messages->detailCellView()->detailLabel()->text(), "开启后可接受新消息提醒");
    driver::tap(messages->soundCellView()->switchView());
    driver::saveScreenshot(_window.get(), "message-settings");
}

TEST_F(SettingsScreens, ClearingTheCacheEmptiesALoadedImageCacheAndKeepsStoredData) {
    // The stub serves a red PNG, so the image loader has a picture to cache in memory and on disk
    // before the cache is cleared.
    _server.setReply("/picture.png", teststub::StubReply::png(Qt::red));
    const QUrl url(_server.origin() + "/picture.png");
    net::ImageLoader& loader = net::ImageLoader::shared();
    bool loaded = false;
    loader.loadImage(url, {}, [&](const QImage& image) { loaded = !image.isNull(); });
    ASSERT_TRUE(driver::waitFor([&] { return loaded; }));
    // The disk cache is awaited separately from the load callback before anything is cleared.
    ASSERT_TRUE(driver::waitFor([&] { return loader.diskCacheSize() > 0; }));
    ASSERT_FALSE(loader.cachedImage(url, {}).isNull());

    // Stored user info and a switch value are set up here; clearing the cache must leave both in
    // place.
    storeUserInfo({{"accessToken", "tok"}, {"userIsLogin", true}});
    foundation::UserDefaults::standardUserDefaults().setBoolForKey(true, kSwitchKeys[1]);

    auto settings = push<SettingViewController>();
    driver::tap(settings->clearCacheCellView());
    EXPECT_EQ(takeAlertMessage(), "缓存已清除");
    EXPECT_TRUE(loader.cachedImage(url, {}).isNull());
    EXPECT_EQ(loader.diskCacheSize(), 0);
    // value_or gives an empty map when nothing is stored, so a missing file fails the comparison
    // instead of reading an empty optional.
    EXPECT_EQ(_store.loadUserInfo().value_or(QVariantMap{}).value("accessToken"), "tok");
    EXPECT_TRUE(defaultsAfterRestart().boolForKey(kSwitchKeys[1]));

    // An empty cache is reported the same.
    driver::tap(settings->clearCacheCellView());
    EXPECT_EQ(takeAlertMessage(), "缓存已清除");
}

TEST_F(SettingsScreens, DiagnosingTheNetworkAnswersFromReachability) {
    const struct {
        net::NetworkStatus status;
        const char* message;
    } cases[] = {
        {net::NetworkStatus::ReachableViaWiFi, "当前通过Wifi连接"},
        {net::NetworkStatus::ReachableViaWWAN, "当前通过运营商网络（2G/3G/4G/EDGE/CDMA）连接"},
        {net::NetworkStatus::NotReachable, "当前网络不可达，请检查网络连接"},
    };
    auto settings = push<SettingViewController>();
    for (const auto& c : cases) {
        int asked = 0;
        // Each case installs a source that counts its calls. Each tap must ask it exactly once,
        // and the alert's message must match that case's status.
        net::Reachability::setStatusSource([&asked, status = c.status] {
            ++asked;
            return status;
        });
        driver::tap(settings->diagnoseNetworkCellView());
        EXPECT_EQ(takeAlertMessage(), QString::fromUtf8(c.message));
        EXPECT_EQ(asked, 1);
    }
    // No request reached the stub server, so the answer came from reachability alone.
    EXPECT_TRUE(_server.requests().isEmpty());
}

} // namespace
