/*
 * Starts the app and answers its system hooks. At launch it clears leftovers from interrupted
 * writes, starts analytics, feedback, sharing, the version check and the map kit, picks the first
 * screen and wires push delivery. The one AppDelegate is reached through a file-level pointer set
 * in the constructor and cleared in the destructor, and DelegateServices forwards the screens'
 * helper calls to it. Callbacks handed to other components capture weak_from_this, so they do
 * nothing once the delegate is gone. For this the delegate must be owned by the shared_ptr from
 * create(). Token renewal runs at each activation and on a refresh thread started at the first
 * one.
 */
#include "app/app_delegate.h"

#include "app/main_tab_bar_controller.h"
#include "app/push_notification_view_controller.h"
#include "app/welcome_view_controller.h"
#include "platform/foundation/atomic_file.h"
#include "platform/foundation/data_folder.h"
#include "platform/foundation/digest.h"
#include "platform/foundation/log.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/foundation/values.h"
#include "platform/kits/analytics/analytics.h"
#include "platform/kits/feedback/feedback.h"
#include "platform/kits/push/push_kit.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "widgets/app_delegate_services.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <typeinfo>

namespace {

// Name of the file in the data folder that holds this installation's UUID.
constexpr auto kDeviceIdFile = "device-id";
// Screen height in points that isIPhone4s matches exactly.
constexpr double kIPhone4sScreenHeight = 480;
constexpr auto kPushTitle = "Quellary";
constexpr auto kWindowTitle = "Quellary";

// The connectors' SDK classes as the sharing kit knows them.
constexpr auto kMicroblogSdkClass = "MicroblogSdk";
constexpr auto kQQApiClass = "QQApi";
constexpr auto kQQAuthClass = "QQAuth";
constexpr auto kWeChatApiClass = "WeChatApi";

AppDelegate* sharedDelegate = nullptr;

QString setting(const char* key) {
    return foundation::Settings::shared().string(QLatin1String(key));
}

QString deviceIdPath() {
    return QDir(foundation::DataFolder::path()).filePath(QLatin1String(kDeviceIdFile));
}

// Returns empty when the file is missing or unreadable or its trimmed text is not a UUID, and
// deviceId then makes a new one; a valid id comes back in upper case.
QString readDeviceId() {
    QFile file(deviceIdPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString text = QString::fromLatin1(file.readAll()).trimmed();
    return QUuid::fromString(text).isNull() ? QString() : text.toUpper();
}

// The screens below app/ reach the delegate's helpers through this.
class DelegateServices : public AppDelegateServices {
public:
    // Each call goes to the delegate that is current at the moment of the call.
    [[nodiscard]] bool isIPhone4s() const override { return AppDelegate::shared()->isIPhone4s(); }
    [[nodiscard]] QString deviceId() const override { return AppDelegate::shared()->deviceId(); }
    [[nodiscard]] QPixmap createImageWithColor(const QColor& color) const override {
        return AppDelegate::shared()->createImageWithColor(color);
    }
};

} // namespace

std::shared_ptr<AppDelegate> AppDelegate::create() {
    // The constructor is private, so make_shared cannot reach it; hence new.
    return std::shared_ptr<AppDelegate>(new AppDelegate());
}

AppDelegate::AppDelegate() {
    sharedDelegate = this;
    // Installed here so screens can use the services as soon as a delegate exists.
    AppDelegateServices::install(std::make_shared<DelegateServices>());
}

AppDelegate::~AppDelegate() {
    kits::PushKit::setDeviceTokenHandler({});
    // Only the registered delegate clears the global pointer and the services, so destroying some
    // other instance leaves the current one installed.
    if (sharedDelegate == this) {
        sharedDelegate = nullptr;
        AppDelegateServices::install(nullptr);
    }
}

AppDelegate* AppDelegate::shared() {
    return sharedDelegate;
}

QString AppDelegate::shortVersion() {
    return QStringLiteral(QUELLARY_SHORT_VERSION);
}

// Start-up ------------------------------------------------------------------------------------------

bool AppDelegate::applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    // Runs first, so no later launch step meets a temporary file left by an interrupted write.
    removeWriteLeftovers();
    startUsageTracking();
    kits::Feedback::setAppkey(setting("kits/feedback_key"));
    setUpSharing();
    checkUpdate();

    _window = std::make_unique<ui::Window>();
    _window->setBackgroundColor(Qt::white);
    _window->setWindowTitle(QLatin1String(kWindowTitle));

    foundation::UserDefaults& defaults = foundation::UserDefaults::standardUserDefaults();
    const QString firstTimeLogin = QLatin1String(kFirstTimeLoginKey);
    // The registered default makes a missing key read as true, so a fresh install shows the
    // welcome pages once. The flag is cleared at once, so later launches start at the tab bar.
    defaults.registerDefaults({{firstTimeLogin, true}});
    if (defaults.boolForKey(firstTimeLogin)) {
        _window->setRootViewController(ui::ViewController::create<WelcomeViewController>());
        defaults.setBoolForKey(false, firstTimeLogin);
    } else {
        _window->setRootViewController(ui::ViewController::create<MainTabBarController>());
    }

    kits::KitNotificationCenter::defaultCenter().addObserver(
        QLatin1String(kits::PushKit::kNetworkDidReceiveMessageNotification),
        [this](const kits::KitNotification& notification) { networkDidReceiveMessage(notification); }, this);

    startMapKit();

    _fetchAccessToken = FetchAccessToken::create();
    // weak_from_this is empty unless this delegate is owned by the shared_ptr from create().
    _fetchAccessToken->setDelegate(weak_from_this());
    _apiModel = std::make_unique<APIModel>();

    _window->makeKeyAndVisible();
    _window->activateWindow();

    // Holds only a weak pointer, so a device token that arrives after the delegate is gone is
    // dropped.
    kits::PushKit::setDeviceTokenHandler([self = weak_from_this()](const QByteArray& token) {
        if (const auto delegate = self.lock()) {
            delegate->applicationDidRegisterForRemoteNotificationsWithDeviceToken(token);
        }
    });
    kits::PushKit::registerForRemoteNotificationTypesCategories(kRemoteNotificationTypes, {});
    kits::PushKit::setupWithOption(launchOptions);
    return true;
}

// A write killed halfway leaves its temporary file; the files themselves are whole.
void AppDelegate::removeWriteLeftovers() {
    // Cleans the data, documents and preferences folders in turn.
    for (const QString& folder : {foundation::DataFolder::path(), foundation::DataFolder::documentsPath(),
                                  foundation::DataFolder::preferencesPath()}) {
        foundation::AtomicFile::removeLeftovers(folder);
    }
}

void AppDelegate::startUsageTracking() {
    kits::Analytics::setLogEnabled(true);
    kits::Analytics::setAppVersion(shortVersion());
    // Real-time report policy and an empty channel id.
    kits::Analytics::startWithAppkeyReportPolicyChannelId(setting("kits/analytics_key"),
                                                          kits::Analytics::kReportPolicyRealtime, QString());
    kits::Analytics::updateOnlineConfig();
    // The online-config result only reaches onlineConfigCallBack, which logs it.
    kits::KitNotificationCenter::defaultCenter().addObserver(
        QLatin1String(kits::Analytics::kOnlineConfigDidFinishNotification),
        [this](const kits::KitNotification& notification) { onlineConfigCallBack(notification); }, this);
}

void AppDelegate::setUpSharing() {
    using kits::ShareKit;
    const QString weiboKey = setting("kits/weibo_app_key");
    const QString weiboSecret = setting("kits/weibo_app_secret");
    const QString qqId = setting("kits/qq_app_id");
    ShareKit::registerApp(setting("kits/share_key"));
    // Weibo is connected twice, once plainly and once with its SDK class; the QQ app id serves
    // both QZone and QQ.
    ShareKit::connectSinaWeibo(weiboKey, weiboSecret, QString());
    ShareKit::connectSinaWeiboWithSdk(weiboKey, weiboSecret, QString(), QLatin1String(kMicroblogSdkClass));
    ShareKit::connectQZone(qqId, setting("kits/qq_app_key"), QLatin1String(kQQApiClass),
                           QLatin1String(kQQAuthClass));
    ShareKit::connectQQ(qqId, QLatin1String(kQQApiClass), QLatin1String(kQQAuthClass));
    ShareKit::connectWeChat(setting("kits/wechat_app_id"), setting("kits/wechat_app_secret"),
                            QLatin1String(kWeChatApiClass));
}

void AppDelegate::startMapKit() {
    _mapManager = std::make_unique<kits::MapManager>();
    // A failed start is only logged, and launch goes on.
    if (!_mapManager->startGeneralDelegate(setting("kits/map_key"), this)) {
        foundation::log(QStringLiteral("manager start failed!"));
    }
}

// Lifecycle -------------------------------------------------------------------------------------------

void AppDelegate::applicationWillResignActive() {
    kits::MapViews::willBackGround();
}

void AppDelegate::applicationDidEnterBackground() {
    // Both the push kit's badge count and the app icon's badge are reset to zero.
    kits::PushKit::resetBadge();
    ui::Application::sharedApplication().setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground() {}

void AppDelegate::applicationDidBecomeActive() {
    kits::MapViews::didForeGround();
    // Before launch has made the fetcher there is nothing to renew.
    if (!_fetchAccessToken) {
        return;
    }
    _fetchAccessToken->startFetchingFromServer();
    // The refresh thread starts once, at the first activation that gets here; later activations
    // only renew the token at once.
    if (!_timerThread) {
        startRefreshThread();
    }
}

void AppDelegate::applicationWillTerminate() {
    if (_timerThread) {
        _timerThread->cancel();
    }
}

bool AppDelegate::applicationHandleOpenURL(const QUrl& url) {
    return kits::ShareKit::handleOpenURL(url, this);
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(const QUrl& url,
                                                                const QString& sourceApplication,
                                                                const QVariant& annotation) {
    return kits::ShareKit::handleOpenURLSourceApplicationAnnotation(url, sourceApplication, annotation, this);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) {
    kits::PushKit::registerDeviceToken(token);
}

void AppDelegate::applicationDidReceiveRemoteNotification(const QVariantMap& userInfo) {
    kits::PushKit::handleRemoteNotification(userInfo);
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    const QVariantMap& userInfo, const std::function<void(int)>& completion) {
    kits::PushKit::handleRemoteNotification(userInfo);
    // Always reports new data, whatever the notification held.
    completion(kBackgroundFetchResultNewData);
}

void AppDelegate::onGetNetworkState(int state) {
    foundation::log(state == kits::MapManager::kStateOk ? QStringLiteral("联网成功")
                                                        : QStringLiteral("onGetNetworkState %1").arg(state));
}

void AppDelegate::onGetPermissionState(int state) {
    foundation::log(state == kits::MapManager::kStateOk
                        ? QStringLiteral("授权成功")
                        : QStringLiteral("onGetPermissionState %1").arg(state));
}

// Token refresh ---------------------------------------------------------------------------------------

void AppDelegate::startRefreshThread() {
    // The interval is read only here, so setRefreshInterval counts only before this first start;
    // the default 580,000 ms is 9 minutes 40 seconds.
    _timerThread = std::make_unique<RefreshThread>(_refreshInterval, [this] { handleFetchAccessToken(); });
    _timerThread->start();
}

void AppDelegate::handleFetchAccessToken() {
    // The refresher hands a renewal asked for on this thread over to the main thread.
    _fetchAccessToken->startFetchingFromServer();
}

void AppDelegate::didReceiveAccessToken(const QString& accessToken) {
    // Only the token key is saved; the rest of the user info stays as it is.
    _apiModel->saveUserInfoWithInfoDict({{QStringLiteral("accessToken"), accessToken}});
}

void AppDelegate::failedToReceiveAccessTokenWithError(const foundation::Error& error) {
    foundation::log(error.localizedDescription);
}

void AppDelegate::accessTokenCannotBeRenewed() {
    // A dead token must not pass for a session: the login gates and the Me tab then ask the user
    // to sign in again.
    if (!_apiModel->saveUserInfoWithInfoDict(
            {{QStringLiteral("accessToken"), QString()}, {QStringLiteral("userIsLogin"), false}})) {
        // When saving fails, nothing is logged and no notification is posted, so the Me view is
        // not told.
        return;
    }
    foundation::log(QStringLiteral("access token cannot be renewed; signed out"));
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(kUpdateMeViewNotification));
}

// Version check ---------------------------------------------------------------------------------------

const std::shared_ptr<UpdateModel>& AppDelegate::updateModel() {
    // Made on first use; both callbacks hold a weak pointer, so a result that arrives after the
    // delegate is gone is dropped.
    if (!_updateModel) {
        _updateModel = std::make_shared<UpdateModel>();
        const std::weak_ptr<AppDelegate> self = weak_from_this();
        _updateModel->setOnSuccess([self] {
            if (const auto delegate = self.lock()) {
                delegate->handleSuccess();
            }
        });
        _updateModel->setOnFailure([self] {
            if (const auto delegate = self.lock()) {
                delegate->handleFailure();
            }
        });
    }
    return _updateModel;
}

void AppDelegate::checkUpdate() {
    updateModel()->checkUpdate();
}

void AppDelegate::handleSuccess() {
    updateModel()->saveNewVersionInfo();
}

void AppDelegate::handleFailure() {
    const QVariant message = updateModel()->statusMessage();
    // A null status message is not logged.
    if (!foundation::isNull(message)) {
        foundation::log(foundation::textOf(message));
    }
}

// Kit notifications -----------------------------------------------------------------------------------

void AppDelegate::networkDidReceiveMessage(const kits::KitNotification& notification) {
    const QString content =
        foundation::textOf(notification.userInfo.value(QLatin1String(kits::PushKit::kContentKey)));
    const ui::ViewControllerPtr root = _window ? _window->rootViewController() : nullptr;
    // typeid matches only an exact MainTabBarController, so while the welcome pages are the root a
    // push message is dropped.
    if (!root || typeid(*root) != typeid(MainTabBarController)) {
        return;
    }
    const auto& tabs = static_cast<MainTabBarController&>(*root).viewControllers();
    // The first tab must be a navigation controller, because the push screen goes onto its stack.
    auto* home = tabs.empty() ? nullptr : dynamic_cast<ui::NavigationController*>(tabs.front().get());
    if (!home) {
        return;
    }
    // One push screen at most: a new message replaces the one shown, so none pile up.
    for (const ui::ViewControllerPtr& screen : home->viewControllers()) {
        if (auto* shown = dynamic_cast<PushNotificationViewController*>(screen.get())) {
            shown->contentTextView()->setText(content);
            // When other screens have been pushed above it, they are popped so the updated message
            // is on top.
            if (home->topViewController() != shown) {
                home->popToViewController(shown, true);
            }
            return;
        }
    }
    const auto screen = ui::ViewController::create<PushNotificationViewController>();
    screen->setHidesBottomBarWhenPushed(true);
    screen->titleLabel()->setText(QLatin1String(kPushTitle));
    screen->contentTextView()->setText(content);
    home->pushViewController(screen, true);
}

void AppDelegate::onlineConfigCallBack(const kits::KitNotification& notification) {
    foundation::log(QStringLiteral("online config has fininshed and note = %1")
                        .arg(foundation::textOf(notification.userInfo)));
}

// Utilities -------------------------------------------------------------------------------------------

QString AppDelegate::deviceId() const {
    // The file is read at most once per run: after the first call the cached value is never empty.
    if (!_deviceId.isEmpty()) {
        return _deviceId;
    }
    _deviceId = readDeviceId();
    if (!_deviceId.isEmpty()) {
        return _deviceId;
    }
    // Kept for the run even when the data folder refuses the file, so every call agrees.
    _deviceId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    if (!foundation::AtomicFile::write(deviceIdPath(), _deviceId.toLatin1())) {
        foundation::log(QStringLiteral("error in saving file %1").arg(QLatin1String(kDeviceIdFile)));
    }
    return _deviceId;
}

bool AppDelegate::isIPhone4s() const {
    // Exact comparison: only a main screen exactly 480 points tall counts.
    return ui::Screen::mainScreen().bounds().height() == kIPhone4sScreenHeight;
}

QPixmap AppDelegate::createImageWithColor(const QColor& color) const {
    // A 1 by 1 image filled with the colour.
    QPixmap image(1, 1);
    image.fill(color);
    return image;
}

QString AppDelegate::generateMD5(const QString& text) const {
    // The digest covers the UTF-8 bytes up to the first zero byte, as a C string would.
    const QByteArray bytes = text.toUtf8();
    const qsizetype zero = bytes.indexOf('\0');
    // Example: "ab" followed by a zero character and then "c" is hashed as "ab".
    return foundation::md5Hex(zero < 0 ? bytes : bytes.left(zero));
}
