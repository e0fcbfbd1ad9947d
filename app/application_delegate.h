#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// The hooks by which the platform tells the app about its life: launch, activation, going to and
// coming back from the background, termination, opened URLs and push events. All run on the main
// thread; ApplicationLifecycle calls the lifecycle ones.
class ApplicationDelegate {
public:
    // What a fetch-completion handler reports.
    static constexpr int kBackgroundFetchResultNewData = 0;

    virtual ~ApplicationDelegate() = default;

    virtual bool applicationDidFinishLaunchingWithOptions(const QVariantMap& launchOptions) = 0;
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}

    virtual bool applicationHandleOpenURL(const QUrl& /*url*/) { return false; }
    virtual bool applicationOpenURLSourceApplicationAnnotation(const QUrl& /*url*/,
                                                               const QString& /*sourceApplication*/,
                                                               const QVariant& /*annotation*/) {
        return false;
    }

    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& /*token*/) {}
    virtual void applicationDidReceiveRemoteNotification(const QVariantMap& /*userInfo*/) {}
    virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
        const QVariantMap& /*userInfo*/, const std::function<void(int)>& completion) {
        completion(kBackgroundFetchResultNewData);
    }
};
