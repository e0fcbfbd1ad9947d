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
// Larger than any form: an upload.
constexpr qint64 kLargestFormBytes = 64 * 1024;
// What a connection's socket reads at a time beyond what the server reads of it, so that a body is
// held as it is let in; one that waits its turn reads nothing, which holds its sender back.
constexpr qint64 kReadChunkBytes = 512 * 1024;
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
    socket->setReadBufferSize(kReadChunkBytes);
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
        release(socket);
        connection.head.clear();
        connection.requestBytes = 0;
        connection.headBytes = -1;
        connection.chunked = false;
        connection.expectsContinue = false;
        connection.declaredBytes = 0;
        connection.waitingSince = 0;
    }
    readOn(socket);
    const qint64 fresh = socket->bytesAvailable();
    if (fresh > 0 && !connection.receiving) {
        startReceiving(connection, now);
    }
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
    const qint64 bodyBytes = bodyBytesOf(connection);
    if (connection.chunked && bodyBytes > connection.bodyLimit) {
        refuse(socket, tooLarge(connection.bodyLimit));
        return;
    }
    if (const Refusal refusal = reserve(socket, bodyBytes); refusal.httpStatus != 0) {
        refuse(socket, refusal);
    }
}

qint64 ConnectionGuard::bodyBytesOf(const Connection& connection) {
    // What came after the head; a chunked body's length is what comes, as far as the guard knows.
    const qint64 arrived = connection.requestBytes - connection.headBytes;
    return connection.chunked ? arrived : std::min(arrived, connection.declaredBytes);
}

ConnectionGuard::Refusal ConnectionGuard::reserve(QTcpSocket* socket, qint64 bodyBytes) {
    const auto body = bodyOf(socket);
    for (;;) {
        // Looked up anew each time: making room changes the connections.
        Connection& connection = _connections[socket];
        const qint64 more = bodyBytes - _limits.smallFormBytes - _bodies.heldBy(body);
        if (more <= 0) {
            return {};
        }
        const qint64 now = _clock.elapsed();
        switch (_bodies.take(body, connection.client, more, now)) {
        case BodyBudget::Verdict::ClientShareTaken:
            return {429, QStringLiteral("too many request bodies on their way from this client")};
        case BodyBudget::Verdict::Spent:
            if (const auto greediest = _bodies.largestOfGreediest(connection.client, more); greediest != 0) {
                refuse(socketOf(greediest), noBodyRoom());
                continue;
            }
            // It waits only while there is another client's body whose place it could take.
            if (const auto longest = _bodies.longestHeldBeside(connection.client); longest == 0) {
                return noBodyRoom();
            } else if (_bodies.turnOf(body) == BodyBudget::Turn::Taken &&
                       _bodies.holdingSinceMs(longest) <= now - _limits.bodyTurnMs) {
                // Past its turn, it takes the place of a body that has held its bytes as long at
                // least, and otherwise waits another turn while the others go on.
                refuse(socketOf(longest), noBodyRoom());
                continue;
            }
            pause(socket, connection);
            return {};
        case BodyBudget::Verdict::Granted:
            return {};
        }
    }
}

void ConnectionGuard::readOn(QTcpSocket* socket) {
    // The server keeps what it read of a request in its transaction, in the socket's buffer, until
    // the next bytes come: room for as many again, and a read's worth.
    socket->setReadBufferSize(socket->bytesAvailable() + kReadChunkBytes);
}

void ConnectionGuard::pause(QTcpSocket* socket, Connection& connection) {
    const auto body = bodyOf(socket);
    const BodyBudget::Turn turn = _bodies.turnOf(body);
    if (turn == BodyBudget::Turn::None) {
        _bodies.waitForTurn(body, connection.client);
        connection.waitingSince = ++_waits;
    }
    if (turn != BodyBudget::Turn::Waiting) {
        QTimer::singleShot(_limits.bodyTurnMs, socket,
                           [this, socket, since = connection.waitingSince] { takeTurn(socket, since); });
    }
    _paused.insert(connection.waitingSince, socket);
    // The bytes the server reads of the request stay in the socket's buffer, as they are in the
    // server's transaction, and fill it: the socket reads nothing more, and tells nobody, until
    // the body goes on.
    socket->setReadBufferSize(1);
}

void ConnectionGuard::takeTurn(QTcpSocket* socket, quint64 waitingSince) {
    // Only for the body that waited: the connection may have gone on to another request.
    if (const auto it = _connections.constFind(socket);
        it != _connections.cend() && it->waitingSince == waitingSince) {
        _bodies.takeTurn(bodyOf(socket));
        goOn(socket);
    }
}

void ConnectionGuard::goOnWhileThereIsRoom() {
    _goingOnQueued = false;
    // Those that waited the longest first, each once there is room for the rest of it: a body
    // that goes on with less would only wait again, and keep others waiting longer.
    for (QTcpSocket* socket : _paused.values()) {
        if (const auto it = _connections.constFind(socket);
            it != _connections.cend() && _bodies.room() >= restOf(socket, *it)) {
            goOn(socket);
        }
    }
}

qint64 ConnectionGuard::restOf(QTcpSocket* socket, const Connection& connection) const {
    if (connection.chunked) {
        return kReadChunkBytes;
    }
    return connection.declaredBytes - _limits.smallFormBytes - _bodies.heldBy(bodyOf(socket));
}

void ConnectionGuard::goOn(QTcpSocket* socket) {
    if (const auto it = _connections.constFind(socket);
        it == _connections.cend() || _paused.value(it->waitingSince) != socket) {
        return;
    }
    // The bytes that found no room take it now, or the body waits on.
    if (const Refusal refusal = reserve(socket, bodyBytesOf(_connections[socket])); refusal.httpStatus != 0) {
        refuse(socket, refusal);
        return;
    }
    const auto it = _connections.find(socket);
    if (it == _connections.end() ||
        bodyBytesOf(*it) - _limits.smallFormBytes > _bodies.heldBy(bodyOf(socket))) {
        return;
    }
    unpause(socket, *it);
    // It kept no pace while it waited: from now on it does.
    const qint64 now = _clock.elapsed();
    it->lastActiveMs = now;
    it->aheadBytes = mostAheadBytes();
    it->aheadAtMs = now;
    // What came since is read as any bytes are.
    Q_EMIT socket->readyRead();
}

bool ConnectionGuard::unpause(QTcpSocket* socket, const Connection& connection) {
    if (_paused.value(connection.waitingSince) != socket) {
        return false;
    }
    _paused.remove(connection.waitingSince);
    // What the server read is still in the buffer until the next bytes are looked at, which
    // bound the buffer again.
    socket->setReadBufferSize(0);
    return true;
}

void ConnectionGuard::release(QTcpSocket* socket) {
    const qint64 room = _bodies.room();
    _bodies.giveBack(bodyOf(socket));
    // Bodies waiting for their turn go on once there is room, after what gives it has gone.
    if (!_paused.isEmpty() && !_goingOnQueued && _bodies.room() > room) {
        _goingOnQueued = true;
        QMetaObject::invokeMethod(this, &ConnectionGuard::goOnWhileThereIsRoom, Qt::QueuedConnection);
    }
}

ConnectionGuard::Refusal ConnectionGuard::tooLarge(qint64 bodyLimit) {
    return {413, QStringLiteral("request body over %1 bytes").arg(bodyLimit)};
}

ConnectionGuard::Refusal ConnectionGuard::noBodyRoom() {
    return {503, QStringLiteral("too many request bodies on their way")};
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
    release(socket);
    const QString client = _connections.value(socket).client;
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
    const auto it = _connections.find(socket);
    if (it == _connections.end()) {
        return;
    }
    // Its last bytes came with those that found no room: it waits no longer.
    unpause(socket, *it);
    ++it->repliesPending;
    it->receiving = false;
    it->lastActiveMs = _clock.elapsed();
    release(socket);
    // The server drops a request, body and all, only when the next bytes come, which may be long
    // on a connection kept open: once the handlers have had an upload, the server is told that
    // bytes came. A form is small, and telling the server after each would cost more than it saves.
    if (bodyBytesOf(*it) > kLargestFormBytes) {
        QMetaObject::invokeMethod(
            socket, [socket] { Q_EMIT socket->readyRead(); }, Qt::QueuedConnection);
    }
}

void ConnectionGuard::requestFinished(QTcpSocket* socket) {
    if (const auto it = _connections.find(socket); it != _connections.end()) {
        it->lastActiveMs = _clock.elapsed();
        // The next request may have begun while the reply was due: from now on it keeps to the pace.
        if (--it->repliesPending == 0 && it->requestBytes > 0 && socket->isTransactionStarted()) {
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
    if (_paused.value(it->waitingSince) == socket) {
        _paused.remove(it->waitingSince);
    }
    release(socket);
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
        if (it->repliesPending > 0 || _paused.value(it->waitingSince) == it.key()) {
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
