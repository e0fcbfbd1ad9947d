/*
 * Adapts Qt's HTTP server to the router. handleRequest translates each request, queues an Answer
 * for its socket and dispatches it. The router's callback stores the reply, then writes the ready
 * replies from the front of that socket's queue. The ConnectionGuard listens and hears when each
 * request starts and ends. Before a new request is queued, closeWhenBackedUp resets a connection
 * whose queue or unread reply bytes exceed the limits.
 */
#include "demo-service/http_frontend.h"

#include "platform/foundation/log.h"

#include <QElapsedTimer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <sys/socket.h>

namespace demo {

namespace {

// The number is stored on the socket itself, so it lasts exactly as long as the connection.
constexpr auto kConnectionProperty = "quellaryConnection";

QString methodName(QHttpServerRequest::Method method) {
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return QStringLiteral("GET");
    case QHttpServerRequest::Method::Post:
        return QStringLiteral("POST");
    case QHttpServerRequest::Method::Put:
        return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete:
        return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Head:
        return QStringLiteral("HEAD");
    default:
        return QStringLiteral("OTHER");
    }
}

// Header names are matched without regard to case. The first match wins, and a missing header
// gives empty bytes.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name) {
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

Request translate(const QHttpServerRequest& request) {
    Request result;
    result.method = methodName(request.method());
    result.path = request.url().path();
    result.contentType = header(request, "Content-Type");
    result.body = request.body();
    result.remoteAddress = request.remoteAddress().toString();
    // Query fields come first and body fields are appended after them, so for a repeated key
    // value() returns the body's value.
    result.fields = Fields::fromUrlEncoded(request.url().query(QUrl::FullyEncoded).toUtf8());
    // A body without a Content-Type is parsed as a form too; any other type leaves the body to the
    // handler.
    if (result.contentType.isEmpty() ||
        result.contentType.toLower().startsWith("application/x-www-form-urlencoded")) {
        result.fields.merge(Fields::fromUrlEncoded(result.body));
    }
    return result;
}

// Closes with a reset: the replies the kernel still holds for the client are dropped as well, and
// the client learns of the close at once, though it reads nothing.
void reset(QTcpSocket* socket) {
    // A zero linger makes the close send a reset instead of waiting for unsent data.
    const linger immediately{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &immediately,
                 sizeof immediately);
    socket->abort();
}

} // namespace

HttpFrontend::HttpFrontend(const Router& router, ConnectionLimits limits, QObject* parent)
    : QAbstractHttpServer(parent)
    , _router(router)
    , _guard(new ConnectionGuard(
          limits, [&router](const QString& path) { return router.bodyLimit(path); }, this))
    , _maxQueuedRequests(limits.maxQueuedRequests)
    , _maxUnreadReplyBytes(limits.maxUnreadReplyBytes) {}

quint16 HttpFrontend::listenGuarded(const QHostAddress& address, quint16 port) {
    if (!_guard->listen(address, port)) {
        return 0;
    }
    bind(_guard);
    return _guard->serverPort();
}

bool HttpFrontend::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    // The check runs before the new request is queued, so a backed-up connection is reset without
    // taking one more.
    if (closeWhenBackedUp(socket)) {
        return true;
    }
    QElapsedTimer timer;
    timer.start();
    Request translated = translate(request);
    translated.connection = connectionOf(socket);
    // The encoded path, so that an escaped line break cannot start a line of its own; joined
    // rather than formatted, since a path may hold "%1".
    const QString logLine =
        translated.method + QLatin1Char(' ') + request.url().path(QUrl::FullyEncoded) + QLatin1Char(' ');
    auto answer = std::make_shared<Answer>(makeResponder(request, socket), logLine, timer);
    // One destroyed connection per socket removes its queue when the socket goes, so the hash
    // keeps no dangling keys.
    if (!_answers.contains(socket)) {
        connect(socket, &QObject::destroyed, this, [this, socket] { _answers.remove(socket); });
    }
    _answers[socket].push_back(answer);
    // A reply that comes after the client left, or was closed to make room, is dropped.
    const QPointer<QTcpSocket> client(socket);
    _guard->requestStarted(socket);
    // The router may answer later and out of order. The reply is stored on its Answer, and writing
    // starts from the front of the queue, so an early reply waits for the ones before it.
    _router.dispatch(std::move(translated), [this, answer, client](const Reply& reply) {
        answer->reply = reply;
        if (!client.isNull()) {
            writeReplies(client);
        }
    });
    return true;
}

bool HttpFrontend::closeWhenBackedUp(QTcpSocket* socket) {
    const auto it = _answers.constFind(socket);
    if (it == _answers.cend()) {
        return false;
    }
    // The replies that wait for an earlier one are unread as well.
    qint64 unreadBytes = socket->bytesToWrite();
    for (const auto& answer : *it) {
        if (answer->reply.has_value()) {
            unreadBytes += answer->reply->body.size();
        }
    }
    const auto queued = static_cast<qint64>(it->size());
    if (queued < _maxQueuedRequests && unreadBytes <= _maxUnreadReplyBytes) {
        return false;
    }
    foundation::log(
        QStringLiteral("closed a connection with %1 requests unanswered and %2 reply bytes unread")
            .arg(queued)
            .arg(unreadBytes));
    // Erasing the queue first means the pending callbacks find no entry for this socket and write
    // nothing.
    _answers.erase(it);
    reset(socket);
    return true;
}

void HttpFrontend::writeReplies(QTcpSocket* socket) {
    const auto it = _answers.find(socket);
    if (it == _answers.end()) {
        return;
    }
    auto& due = *it;
    while (!due.empty() && due.front()->reply.has_value()) {
        const std::shared_ptr<Answer> answer = due.front();
        due.pop_front();
        // A reply for a socket that is no longer connected is still taken off the queue, just not
        // written.
        if (socket->state() == QAbstractSocket::ConnectedState) {
            write(socket, *answer);
        }
    }
}

void HttpFrontend::write(QTcpSocket* socket, Answer& answer) {
    const Reply& reply = *answer.reply;
    // The guard hears of the end only as the reply is written, so requests waiting behind an
    // earlier reply still count as running.
    _guard->requestFinished(socket);
    QHttpServerResponder& responder = answer.responder;
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.httpStatus));
    responder.writeHeader("Content-Type", reply.contentType);
    for (const auto& [name, value] : reply.headers) {
        responder.writeHeader(name, value);
    }
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
    // The log line holds the method, the encoded path, the HTTP status, the envelope status when
    // it is non-zero, and the milliseconds since the request came in.
    QString line = answer.logLine + QString::number(reply.httpStatus);
    if (reply.serviceStatus != 0) {
        line += QStringLiteral(" status %1").arg(reply.serviceStatus);
    }
    foundation::log(line + QStringLiteral(" %1 ms").arg(answer.timer.elapsed()));
}

quint64 HttpFrontend::connectionOf(QTcpSocket* socket) {
    QVariant number = socket->property(kConnectionProperty);
    if (!number.isValid()) {
        number = ++_lastConnection;
        socket->setProperty(kConnectionProperty, number);
    }
    return number.toULongLong();
}

void HttpFrontend::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

} // namespace demo
