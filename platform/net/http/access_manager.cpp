#include "platform/net/http/access_manager.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace net {

QNetworkAccessManager& sharedAccessManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) {
        manager = new QNetworkAccessManager;
        // Deleted while the application object starts to shut down. Deleted later, among the
        // application's children, it would leave behind what its requests still out hold.
        qAddPostRoutine([] { delete manager.data(); });
    }
    return *manager;
}

} // namespace net
