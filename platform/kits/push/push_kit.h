#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

namespace kits {

// The push-notification kit. Custom in-app messages reach it from a local command (see
// PushMessageServer) or a test and are posted as kNetworkDidReceiveMessageNotification on the
// kits' notification centre, with the message text under "content".
class PushKit {
public:
    static constexpr auto kNetworkDidReceiveMessageNotification = "NetworkDidReceiveMessageNotification";
    static constexpr auto kContentKey = "content";
    enum NotificationType { kBadge = 1 << 0, kSound = 1 << 1, kAlert = 1 << 2 };

    // The device token that registration yields goes to this handler on the main thread.
    static void setDeviceTokenHandler(std::function<void(const QByteArray& deviceToken)> handler);
    static void registerForRemoteNotificationTypesCategories(int types, const QVariantList& categories);
    // Starts listening for local messages at messageSocketPath().
    static void setupWithOption(const QVariantMap& launchOptions);
    static void registerDeviceToken(const QByteArray& deviceToken);
    static void handleRemoteNotification(const QVariantMap& remoteInfo);
    static void resetBadge();
    [[nodiscard]] static int badge();

    static void deliverCustomMessage(const QVariantMap& userInfo);
    // The owner-only socket in the app's data folder on which the local command delivers.
    [[nodiscard]] static QString messageSocketPath();
};

} // namespace kits
