#include "demo-service/connection_guard.h"

#include "platform/foundation/log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <limits>
#include <sys/socket.h>
#include <unistd.h>

namespace demo {

namespace {

constexpr int kListenBacklog = 1024;
constexpr int kAcceptRetryMs = 100;
constexpr int kLongestSweepMs = 1000;
constexpr int kLingerMs = 2000;
// Only a connection idle this long gives way to a new one. One that just sent a request the
// server has not read yet, or a new one that has yet to send its first, is not idle: taking it
// away would have reconnecting clients take each other's places without end.
constexpr qint64 kShortestIdleMs = 1000;
constexpr qint64 kNoRoomPauseMs = 100;
constexpr QByteArrayView kHeadEnd = "\r\n\r\n";
constexpr QByteArrayView kContentLength = "content-length:";
constexpr QByteArrayView kTransferEncoding = "transfer-encoding:";
constexpr QByteArrayView kExpect = "expect:";

bool startsWithName(QByteArrayView line, QByteArrayView name) {
    return line.size() >= name.size() && qstrnicmp(line.data(), name.data(), name.size()) == 0;
}

QByteArray reasonPhrase(int httpStatus) {
    switch (httpStatus) {
    case 413:
        return "Payload Too Large";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    default:
        return "Bad Request";
    }
}

// Writes a refusal the server never saw. Then only the sending side closes, once the refusal is
// out, and what the client still sends is drained: closing outright with unread bytes would reset
// the connection, and the client would lose the refusal. After a while the connection goes anyway.
void writeRefusal(QTcpSocket* socket, int httpStatus, const QString& reason) {
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("code"), httpStatus}, {QStringLiteral("message"), reason}})
            .toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 " + QByteArray::number(httpStatus) + ' ' + reasonPhrase(httpStatus) +
                  "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(body.size()) +
                  "\r\nConnection: close\r\n\r\n" + body);
    socket->readAll();
    QObject::connect(socket, &QIODevice::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QIODevice::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0) {
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
        }
    });
    QTimer::singleShot(kLingerMs, socket, &QAbstractSocket::abort);
    foundation::log(QStringLiteral("refused %1: %2").arg(httpStatus).arg(reason));
}

} // namespace

ConnectionGuard::ConnectionGuard(ConnectionLimits limits, BodyLimit bodyLimit, QObject* parent)
    : QTcpServer(parent)
    , _limits(limits)
    , _bodyLimit(std::move(bodyLimit))
    , _bodies({.total = limits.maxArrivingBodyBytes, .perClient = limits.maxArrivingBodyBytesPerClient}) {
    _clock.start();
    setListenBacklogSize(kListenBacklog);
    const int shortestLimitMs =
        std::min({_limits.idleTimeoutMs, _limits.headTimeoutMs, _limits.slowRequestGraceMs});
    _sweep.setInterval(std::clamp(shortestLimitMs / 4, 1, kLongestSweepMs));
    connect(&_sweep, &QTimer::timeout, this, &ConnectionGuard::sweep);
    _sweep.start();
    // Out of descriptors the server stops accepting for good; it tries again shortly instead.
    connect(this, &QTcpServer::acceptError, this,
            [this] { QTimer::singleShot(kAcceptRetryMs, this, [this] { resumeAccepting(); }); });
}

void ConnectionGuard::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const QString client = socket->peerAddress().toString();
    if (_connections.size() >= _limits.maxConnections && !makeRoom(client)) {
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        writeRefusal(socket, 503, QStringLiteral("every connection is waiting for a reply"));
        return;
    }
    startReceiving(track(socket, client), _clock.elapsed());
    connect(socket, &QIODevice::readyRead, this, [this, socket] { inspect(socket); });
    connect(socket, &QIODevice::bytesWritten, this, [this, socket] { touch(socket); });
    addPendingConnection(socket);
}

ConnectionGuard::Connection& ConnectionGuard::track(QTcpSocket* socket, const QString& client) {
    Connection& connection =
        *_connections.insert(socket, Connection{.lastActiveMs = _clock.elapsed(), .client = client});
    ++_connectionsOfClient[client];
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    return connection;
}

void ConnectionGuard::inspect(QTcpSocket* socket) {
    const auto it = _connections.find(socket);
    if (it == _connections.end()) {
        return;
    }
    Connection& connection = *it;
    const qint64 now = _clock.elapsed();
    connection.lastActiveMs = now;
    // Outside a transaction the server stands between requests and reads the next one from its
    // first byte; inside one, the bytes it has not read yet follow those it has, and those it has
    // read are parsed already.
    if (socket->isTransactionStarted()) {
        socket->commitTransaction();
    } else {
        release(connection);
        connection.head.clear();
        connection.requestBytes = 0;
        connection.headBytes = -1;
        connection.chunked = false;
        connection.expectsContinue = false;
        connection.declaredBytes = 0;
        if (!connection.receiving) {
            startReceiving(connection, now);
        }
    }
    const qint64 fresh = socket->bytesAvailable();
    connection.requestBytes += fresh;
    connection.aheadBytes = std::min(aheadBytes(connection, now) + fresh, mostAheadBytes());
    connection.aheadAtMs = now;
    if (connection.headBytes < 0) {
        connection.head += socket->peek(_limits.maxHeadBytes + kHeadEnd.size() - connection.head.size());
        const qsizetype headEnd = connection.head.indexOf(kHeadEnd);
        if (headEnd < 0) {
            if (connection.head.size() > _limits.maxHeadBytes) {
                refuse(socket, {431, QStringLiteral("request head over %1 bytes").arg(_limits.maxHeadBytes)});
            }
            return;
        }
        if (const Refusal refusal = checkHead(connection, headEnd); refusal.httpStatus != 0) {
            refuse(socket, refusal);
            return;
        }
        // Only while no earlier reply is due on the connection, so the answers keep their order.
        const bool bodyToCome =
            connection.chunked || connection.requestBytes - connection.headBytes < connection.declaredBytes;
        if (connection.expectsContinue && bodyToCome && connection.repliesPending == 0) {
            socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        }
    }
    // What came after the head; a chunked body's length is what comes, as far as the guard knows.
    const qint64 arrived = connection.requestBytes - connection.headBytes;
    if (connection.chunked && arrived > connection.bodyLimit) {
        refuse(socket, tooLarge(connection.bodyLimit));
        return;
    }
    const qint64 bodyBytes = connection.chunked ? arrived : std::min(arrived, connection.declaredBytes);
    if (const Refusal refusal = reserve(socket, bodyBytes); refusal.httpStatus != 0) {
        refuse(socket, refusal);
    }
}

ConnectionGuard::Refusal ConnectionGuard::reserve(QTcpSocket* socket, qint64 bodyBytes) {
    for (;;) {
        // Looked up anew each time: making room changes the connections.
        Connection& connection = _connections[socket];
        const qint64 more = bodyBytes - _limits.smallFormBytes - connection.reservedBytes;
        if (more <= 0) {
            return {};
        }
        switch (_bodies.take(connection.client, more)) {
        case BodyBudget::Verdict::ClientShareTaken:
            return {429, QStringLiteral("too many request bodies on their way from this client")};
        case BodyBudget::Verdict::Spent:
            if (makeBodyRoom(connection.client, more)) {
                continue;
            }
            return {503, QStringLiteral("too many request bodies on their way")};
        case BodyBudget::Verdict::Granted:
            connection.reservedBytes += more;
            return {};
        }
    }
}

bool ConnectionGuard::makeBodyRoom(const QString& client, qint64 bytes) {
    const QString greediest = _bodies.greedierThan(client, bytes);
    if (greediest.isEmpty()) {
        return false;
    }
    const auto largest = std::max_element(_connections.cbegin(), _connections.cend(),
                                          [&greediest](const Connection& a, const Connection& b) {
                                              return (a.client == greediest ? a.reservedBytes : -1) <
                                                     (b.client == greediest ? b.reservedBytes : -1);
                                          });
    refuse(largest.key(), {503, QStringLiteral("too many request bodies on their way")});
    return true;
}

void ConnectionGuard::release(Connection& connection) {
    if (connection.reservedBytes > 0) {
        _bodies.giveBack(connection.client, connection.reservedBytes);
        connection.reservedBytes = 0;
    }
}

ConnectionGuard::Refusal ConnectionGuard::tooLarge(qint64 bodyLimit) {
    return {413, QStringLiteral("request body over %1 bytes").arg(bodyLimit)};
}

void ConnectionGuard::startReceiving(Connection& connection, qint64 now) const {
    connection.receiving = true;
    connection.receivingSinceMs = now;
    connection.aheadBytes = mostAheadBytes();
    connection.aheadAtMs = now;
}

ConnectionGuard::Refusal ConnectionGuard::checkHead(Connection& connection, qsizetype headEnd) const {
    const QByteArray& head = connection.head;
    const qsizetype requestLineEnd = head.indexOf('\n');
    const qsizetype pathStart = head.indexOf(' ') + 1;
    if (pathStart <= 0 || pathStart >= requestLineEnd) {
        return {400, QStringLiteral("request head not understood")};
    }
    // The path as sent: an escaped one only ever meets the default limit, the smallest.
    qsizetype pathEnd = pathStart;
    while (pathEnd < requestLineEnd && head.at(pathEnd) != ' ' && head.at(pathEnd) != '?') {
        ++pathEnd;
    }
    connection.bodyLimit = _bodyLimit(QString::fromLatin1(head.constData() + pathStart, pathEnd - pathStart));
    qint64& declared = connection.declaredBytes;
    bool lengthGiven = false;
    for (qsizetype lineStart = requestLineEnd + 1; lineStart < headEnd;) {
        qsizetype lineEnd = head.indexOf('\n', lineStart);
        if (lineEnd < 0 || lineEnd > headEnd) {
            lineEnd = headEnd;
        }
        const QByteArrayView line(head.constData() + lineStart, lineEnd - lineStart);
        if (startsWithName(line, kContentLength)) {
            bool valid = false;
            const qint64 length =
                line.sliced(kContentLength.size()).toByteArray().trimmed().toLongLong(&valid);
            // The server reads one of the lengths; the guard could only guess which.
            if (!valid || length < 0 || (lengthGiven && length != declared)) {
                return {400, QStringLiteral("request body length not understood")};
            }
            declared = length;
            lengthGiven = true;
        } else if (startsWithName(line, kTransferEncoding)) {
            connection.chunked =
                connection.chunked ||
                line.sliced(kTransferEncoding.size()).toByteArray().toLower().contains("chunked");
        } else if (startsWithName(line, kExpect)) {
            connection.expectsContinue =
                line.sliced(kExpect.size()).toByteArray().trimmed().toLower() == "100-continue";
        }
        lineStart = lineEnd + 1;
    }
    if (lengthGiven && connection.chunked) {
        return {400, QStringLiteral("request body length not understood")};
    }
    connection.headBytes = headEnd + kHeadEnd.size();
    connection.head.clear();
    return declared > connection.bodyLimit ? tooLarge(connection.bodyLimit) : Refusal{};
}

void ConnectionGuard::refuse(QTcpSocket* socket, const Refusal& refusal) {
    // The server drops what it has read of a request only once its socket goes, and a refusal
    // lingers: so the refusal goes out on a socket of its own over the same connection, and the
    // server's socket goes now, with the body's part of the budget. Without a descriptor to spare,
    // the connection goes without a reply.
    Connection& connection = _connections[socket];
    release(connection);
    const QString client = connection.client;
    const int descriptor = ::dup(static_cast<int>(socket->socketDescriptor()));
    // The server's slot would run after this one, on a request that goes with the socket.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->abort();
    if (descriptor < 0) {
        return;
    }
    auto* refusing = new QTcpSocket(this);
    if (!refusing->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete refusing;
        return;
    }
    // Its refusal is on its way out: it keeps to no pace.
    track(refusing, client).receiving = false;
    connect(refusing, &QAbstractSocket::disconnected, refusing, &QObject::deleteLater);
    writeRefusal(refusing, refusal.httpStatus, refusal.reason);
}

// The server has read the request, body and all: the body's part of the budget is free again.
void ConnectionGuard::requestStarted(QTcpSocket* socket) {
    if (const auto it = _connections.find(socket); it != _connections.end()) {
        ++it->repliesPending;
        it->receiving = false;
        it->lastActiveMs = _clock.elapsed();
        release(*it);
    }
}

void ConnectionGuard::requestFinished(QTcpSocket* socket) {
    if (const auto it = _connections.find(socket); it != _connections.end()) {
        it->lastActiveMs = _clock.elapsed();
        // The next request may have begun while the reply was due: from now on it keeps to the pace.
        if (--it->repliesPending == 0 && socket->isTransactionStarted()) {
            startReceiving(*it, it->lastActiveMs);
        }
    }
}

void ConnectionGuard::touch(QTcpSocket* socket) {
    if (const auto it = _connections.find(socket); it != _connections.end()) {
        it->lastActiveMs = _clock.elapsed();
    }
}

void ConnectionGuard::forget(QTcpSocket* socket) {
    const auto it = _connections.find(socket);
    if (it == _connections.end()) {
        return;
    }
    if (--_connectionsOfClient[it->client] == 0) {
        _connectionsOfClient.remove(it->client);
    }
    release(*it);
    _connections.erase(it);
}

void ConnectionGuard::close(QTcpSocket* socket) {
    forget(socket);
    socket->abort();
}

void ConnectionGuard::sweep() {
    const qint64 now = _clock.elapsed();
    const qint64 idleSince = now - _limits.idleTimeoutMs;
    QList<QTcpSocket*> idle;
    QList<QTcpSocket*> slow;
    for (auto it = _connections.cbegin(); it != _connections.cend(); ++it) {
        if (it->repliesPending > 0) {
            continue;
        }
        if (it->lastActiveMs <= idleSince) {
            idle.append(it.key());
        } else if (tooSlow(*it, now)) {
            slow.append(it.key());
        }
    }
    for (QTcpSocket* socket : idle) {
        forget(socket);
        socket->disconnectFromHost();
    }
    for (QTcpSocket* socket : slow) {
        close(socket);
    }
    _heap.trimWhenHoldingTooMuch();
}

bool ConnectionGuard::tooSlow(const Connection& connection, qint64 now) const {
    if (!connection.receiving) {
        return false;
    }
    const qint64 elapsedMs = now - connection.receivingSinceMs;
    if (connection.headBytes < 0 && elapsedMs > _limits.headTimeoutMs) {
        return true;
    }
    return aheadBytes(connection, now) < 0;
}

qint64 ConnectionGuard::aheadBytes(const Connection& connection, qint64 now) const {
    return connection.aheadBytes - _limits.slowestBytesPerSecond * (now - connection.aheadAtMs) / 1000;
}

qint64 ConnectionGuard::mostAheadBytes() const {
    return _limits.slowestBytesPerSecond * _limits.slowRequestGraceMs / 1000;
}

bool ConnectionGuard::makeRoom(const QString& client) {
    QString greediest;
    int most = 0;
    for (auto it = _connectionsOfClient.cbegin(); it != _connectionsOfClient.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            greediest = it.key();
        }
    }
    // However many clients share the connections, one with few of them gets one.
    const bool overShare = greediest != client && most > _connectionsOfClient.value(client) + 1;
    const qint64 now = _clock.elapsed();
    if (!overShare && now < _noRoomUntilMs) {
        return false;
    }
    // The idlest of the greedy client's connections, one without a pending reply first; otherwise
    // the idlest of all those idle long enough.
    QTcpSocket* chosen = nullptr;
    std::pair<bool, qint64> best{true, std::numeric_limits<qint64>::max()};
    for (auto it = _connections.cbegin(); it != _connections.cend(); ++it) {
        const bool pending = it->repliesPending > 0;
        const bool mayGo =
            overShare ? it->client == greediest : !pending && it->lastActiveMs <= now - kShortestIdleMs;
        if (!mayGo) {
            continue;
        }
        if (const std::pair rank{pending, it->lastActiveMs}; chosen == nullptr || rank < best) {
            best = rank;
            chosen = it.key();
        }
    }
    if (chosen == nullptr) {
        _noRoomUntilMs = now + kNoRoomPauseMs;
        return false;
    }
    close(chosen);
    return true;
}

} // namespace demo
