#pragma once

#include "demo-service/connection_guard.h"
#include "demo-service/router.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

namespace demo {

// Turns each HTTP request into a Request for the router, writes the reply and logs one line
// (method, path, HTTP status, envelope status, time) without fields, so no secret reaches the log.
// Its connections come through a ConnectionGuard, which holds the limits on them.
class HttpFrontend : public QAbstractHttpServer {
    Q_OBJECT
public:
    HttpFrontend(const Router& router, ConnectionLimits limits, QObject* parent = nullptr);

    // The port listened on, or 0 when the address cannot be listened on.
    quint16 listenGuarded(const QHostAddress& address, quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    [[nodiscard]] quint64 connectionOf(QTcpSocket* socket);

    const Router& _router;
    ConnectionGuard* _guard;
    quint64 _lastConnection = 0;
};

} // namespace demo
