#pragma once

#include "demo-service/connection_guard.h"
#include "demo-service/router.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <deque>
#include <memory>
#include <optional>

namespace demo {

// Turns each HTTP request into a Request for the router, writes the reply and logs one line
// (method, path, HTTP status, envelope status, time) without fields, so no secret reaches the log.
// Its connections come through a ConnectionGuard, which holds the limits on them. A connection's
// replies go out in the order its requests came, so a client that sends the next request before
// the last reply has come pairs each reply with its request. A client that sends requests
// without reading the replies is closed once they pile up past ConnectionLimits.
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
    // A request handed to the router and, once it has come, its reply.
    struct Answer {
        QHttpServerResponder responder;
        QString logLine;
        QElapsedTimer timer;
        std::optional<Reply> reply;
    };

    [[nodiscard]] quint64 connectionOf(QTcpSocket* socket);
    // Closes the connection when its client has left more requests unanswered, or more reply
    // bytes unread, than a connection may hold; true when it did.
    bool closeWhenBackedUp(QTcpSocket* socket);
    // Writes the connection's replies that have come, up to the first one still due.
    void writeReplies(QTcpSocket* socket);
    void write(QTcpSocket* socket, Answer& answer);

    const Router& _router;
    ConnectionGuard* _guard;
    int _maxQueuedRequests;
    qint64 _maxUnreadReplyBytes;
    quint64 _lastConnection = 0;
    // Each connection's requests whose replies are still to be written, in the order they came.
    QHash<QTcpSocket*, std::deque<std::shared_ptr<Answer>>> _answers;
};

} // namespace demo
