/*
 * Delivers notifications through one Qt signal: every observer is connected to posted and filters
 * by name itself, so each post reaches each observer, which runs its handler only when the name
 * matches.
 */
#include "platform/kits/core/kit_notification_center.h"

namespace kits {

KitNotificationCenter& KitNotificationCenter::defaultCenter() {
    static KitNotificationCenter center;
    return center;
}

QMetaObject::Connection
KitNotificationCenter::addObserver(const QString& name, std::function<void(const KitNotification&)> handler,
                                   QObject* context) {
    // With no context the centre itself is the receiver, so such an observer runs on the centre's
    // thread and stays until removeObserver.
    return connect(this, &KitNotificationCenter::posted, context != nullptr ? context : this,
                   [name, handler = std::move(handler)](const KitNotification& notification) {
                       if (notification.name == name) {
                           handler(notification);
                       }
                   });
}

void KitNotificationCenter::removeObserver(const QMetaObject::Connection& observer) {
    disconnect(observer);
}

void KitNotificationCenter::postNotification(const QString& name, const QVariantMap& userInfo) {
    Q_EMIT posted(KitNotification{name, userInfo});
}

} // namespace kits
