#pragma once

#include "app/application_delegate.h"
#include "app/refresh_thread.h"
#include "platform/kits/core/kit_notification_center.h"
#include "platform/kits/map/map_manager.h"
#include "platform/ui/core/window.h"
#include "service/api_model.h"
#include "service/fetch_access_token.h"
#include "service/update_model.h"

#include <QColor>
#include <QObject>
#include <QPixmap>
#include <chrono>
#include <memory>

// The application's delegate: starts the app (kits, version check, window with the welcome pages
// or the tab bar, token refresher), answers the lifecycle, URL and push hooks, renews the access
// token at every activation and on the refresh thread's timer, and offers utilities that screens
// reach through AppDelegate::shared(). Create it with create(); one lives for the run.
class AppDelegate : public QObject,
                    public ApplicationDelegate,
                    public FetchAccessTokenDelegate,
                    public kits::MapGeneralDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
    Q_OBJECT

public:
    static constexpr auto kFirstTimeLoginKey = "FIRST_TIME_LOGIN";
    static constexpr std::chrono::milliseconds kRefreshInterval{580'000};
    static constexpr int kRemoteNotificationTypes = 7; // badge, sound and alert
    static constexpr auto kUpdateMeViewNotification = "UPDATE_ME_VIEW";

    [[nodiscard]] static std::shared_ptr<AppDelegate> create();
    ~AppDelegate() override;

    // The delegate of the running app, or nullptr before one is created.
    [[nodiscard]] static AppDelegate* shared();

    [[nodiscard]] ui::Window* window() const { return _window.get(); }
    [[nodiscard]] kits::MapManager* mapManager() const { return _mapManager.get(); }
    [[nodiscard]] const std::shared_ptr<FetchAccessToken>& fetchAccessToken() const {
        return _fetchAccessToken;
    }
    [[nodiscard]] APIModel* apiModel() const { return _apiModel.get(); }
    [[nodiscard]] const std::shared_ptr<UpdateModel>& updateModel();
    [[nodiscard]] RefreshThread* timerThread() const { return _timerThread.get(); }

    // The refresh timer's interval; tests shorten it before the first activation.
    void setRefreshInterval(std::chrono::milliseconds interval) { _refreshInterval = interval; }

    // Lifecycle and system hooks.
    bool applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
    void applicationWillResignActive() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationDidBecomeActive() override;
    void applicationWillTerminate() override;
    bool applicationHandleOpenURL(const QUrl& url) override;
    bool applicationOpenURLSourceApplicationAnnotation(const QUrl& url, const QString& sourceApplication,
                                                       const QVariant& annotation) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& token) override;
    void applicationDidReceiveRemoteNotification(const QVariantMap& userInfo) override;
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const QVariantMap& userInfo, const std::function<void(int)>& completion) override;

    // Map kit.
    void onGetNetworkState(int state) override;
    void onGetPermissionState(int state) override;

    // Token refresh.
    void didReceiveAccessToken(const QString& accessToken) override;
    void failedToReceiveAccessTokenWithError(const foundation::Error& error) override;
    // Ends the session: clears the token and the login flag and posts "UPDATE_ME_VIEW".
    void accessTokenCannotBeRenewed() override;
    // The refresh timer's action; runs on the refresh thread.
    void handleFetchAccessToken();

    // Version check.
    void checkUpdate();
    void handleSuccess();
    void handleFailure();

    // Kit notifications.
    void networkDidReceiveMessage(const kits::KitNotification& notification);
    void onlineConfigCallBack(const kits::KitNotification& notification);

    // Utilities for the screens.
    // This installation's identifier: a UUID made once and kept in the data folder; the same for
    // the whole run even when the folder cannot be written.
    [[nodiscard]] QString deviceId() const;
    [[nodiscard]] bool isIPhone4s() const;
    [[nodiscard]] QPixmap createImageWithColor(const QColor& color) const;
    [[nodiscard]] QString generateMD5(const QString& text) const;

    // The app's short version ("CFBundleShortVersionString").
    [[nodiscard]] static QString shortVersion();

private:
    AppDelegate();

    void removeWriteLeftovers();
    void startUsageTracking();
    void setUpSharing();
    void startMapKit();
    void startRefreshThread();

    std::unique_ptr<ui::Window> _window;
    std::unique_ptr<kits::MapManager> _mapManager;
    std::shared_ptr<FetchAccessToken> _fetchAccessToken;
    std::unique_ptr<APIModel> _apiModel;
    std::shared_ptr<UpdateModel> _updateModel;
    std::unique_ptr<RefreshThread> _timerThread;
    std::chrono::milliseconds _refreshInterval = kRefreshInterval;
    mutable QString _deviceId;
};
