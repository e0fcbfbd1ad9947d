/*
 * Implements PushKit's static calls over one process-wide State: the device-token handler, the
 * local message server and the badge count. Registration hands a new random token to the handler
 * on a later main-thread turn. setupWithOption replaces the server and forwards each message it
 * receives to deliverCustomMessage, which posts it on the kit notification centre. Each public
 * call except setDeviceTokenHandler, badge and messageSocketPath is recorded with CallRecorder.
 */
#include "platform/kits/push/push_kit.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/core/kit_notification_center.h"
#include "platform/kits/push/push_message_server.h"

#include <QDir>
#include <QRandomGenerator>
#include <memory>

namespace kits {

namespace {

constexpr auto kKit = "push";
// Filled as 32 / 4 = 8 random 32-bit words.
constexpr int kDeviceTokenBytes = 32;

struct State {
    std::function<void(const QByteArray&)> deviceTokenHandler;
    std::unique_ptr<PushMessageServer> server;
    int badge = 0;
};

State& state() {
    // Constructed on first use and shared by every PushKit call.
    static State s;
    return s;
}

QByteArray makeDeviceToken() {
    // Left uninitialised because fillRange overwrites all 32 bytes.
    QByteArray token(kDeviceTokenBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(token.data()), kDeviceTokenBytes / 4);
    return token;
}

} // namespace

void PushKit::setDeviceTokenHandler(std::function<void(const QByteArray&)> handler) {
    state().deviceTokenHandler = std::move(handler);
}

void PushKit::registerForRemoteNotificationTypesCategories(int types, const QVariantList& categories) {
    CallRecorder::shared().record(kKit, "registerForRemoteNotificationTypesCategories", {types, categories});
    // The handler is looked up when the dispatched call runs, not now, so one set after
    // registering but before that turn still gets the token. With none set, the token is never
    // made.
    foundation::dispatchMain([] {
        if (state().deviceTokenHandler) {
            state().deviceTokenHandler(makeDeviceToken());
        }
    });
}

void PushKit::setupWithOption(const QVariantMap& launchOptions) {
    CallRecorder::shared().record(kKit, "setupWithOption", {launchOptions});
    // A server closing removes its socket file: the old one goes before the new one listens.
    state().server.reset();
    auto server = std::make_unique<PushMessageServer>();
    // On failure the old server is already gone, so no messages arrive until a later setup
    // succeeds.
    if (!server->listen(messageSocketPath())) {
        return;
    }
    // The server is also the connection's context, so forwarding ends when the server is
    // destroyed.
    QObject::connect(server.get(), &PushMessageServer::messageReceived, server.get(),
                     [](const QString& content) {
                         deliverCustomMessage({{kContentKey, content}});
                     });
    // Kept only once it is listening.
    state().server = std::move(server);
}

void PushKit::registerDeviceToken(const QByteArray& deviceToken) {
    // Only recorded; the token goes nowhere else.
    CallRecorder::shared().record(kKit, "registerDeviceToken", {deviceToken});
}

void PushKit::handleRemoteNotification(const QVariantMap& remoteInfo) {
    CallRecorder::shared().record(kKit, "handleRemoteNotification", {remoteInfo});
    // A missing or non-map "aps" gives an empty map, and the badge keeps its value.
    const QVariantMap aps = remoteInfo.value(QStringLiteral("aps")).toMap();
    if (aps.contains(QStringLiteral("badge"))) {
        // A value that is not a number becomes 0.
        state().badge = aps.value(QStringLiteral("badge")).toInt();
    }
}

void PushKit::resetBadge() {
    CallRecorder::shared().record(kKit, "resetBadge");
    state().badge = 0;
}

int PushKit::badge() {
    return state().badge;
}

void PushKit::deliverCustomMessage(const QVariantMap& userInfo) {
    CallRecorder::shared().record(kKit, "deliverCustomMessage", {userInfo});
    // The notification carries userInfo unchanged; for a local message that is {"content": text}.
    KitNotificationCenter::defaultCenter().postNotification(kNetworkDidReceiveMessageNotification, userInfo);
}

QString PushKit::messageSocketPath() {
    // A fixed file name inside the app's data folder, so each run listens at the same path.
    return QDir(foundation::DataFolder::path()).filePath(QStringLiteral("push-messages.sock"));
}

} // namespace kits
