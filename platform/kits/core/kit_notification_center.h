#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace kits {

struct KitNotification {
    QString name;
    QVariantMap userInfo;
};

// The kits' own notifications carry a user-info map (a push message's "content", the online
// configuration), which the app's name-only centre cannot. Observers run on their context's
// thread; a post from the main thread reaches main-thread observers synchronously.
class KitNotificationCenter : public QObject {
    Q_OBJECT
public:
    static KitNotificationCenter& defaultCenter();

    // The observer ends when `context` is destroyed or on removeObserver.
    QMetaObject::Connection
    addObserver(const QString& name, std::function<void(const KitNotification&)> handler, QObject* context);
    void removeObserver(const QMetaObject::Connection& observer);
    void postNotification(const QString& name, const QVariantMap& userInfo);

Q_SIGNALS:
    void posted(const kits::KitNotification& notification);

private:
    KitNotificationCenter() = default;
};

} // namespace kits
