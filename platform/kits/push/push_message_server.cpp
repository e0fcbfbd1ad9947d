/*
 * Serves the local push socket. Each accepted QLocalSocket gets an entry in _connections holding
 * its buffered bytes and the clock time of its last data, plus a single-shot deadline timer owned
 * by the socket. Bytes pile up on readyRead, and on disconnect the buffered text is emitted as one
 * message if it is non-empty and within kMaxMessageBytes. drop takes the entry out first, so a
 * later disconnect finds nothing and emits nothing. send is the sender's side, written with
 * blocking waits.
 */
#include "platform/kits/push/push_message_server.h"

#include "platform/foundation/log.h"

#include <QLocalSocket>
#include <QTimer>
#include <algorithm>

namespace kits {

PushMessageServer::PushMessageServer(QObject* parent)
    : QObject(parent) {
    // Started once; every lastActiveNanoseconds is measured on this clock.
    _clock.start();
    // Limits the socket file to the user who owns it.
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &PushMessageServer::acceptConnection);
}

bool PushMessageServer::listen(const QString& path) {
    // Clears a socket file left behind, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    if (!_server.listen(path)) {
        foundation::log(QStringLiteral("push messages: cannot listen: %1").arg(_server.errorString()));
        return false;
    }
    return true;
}

void PushMessageServer::acceptConnection() {
    // One signal can stand for several pending connections, so all are taken.
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        // At 8 served connections, one is dropped before the new one is added, so there are never
        // more than 8.
        if (_connections.size() >= kMaxConnections) {
            dropIdlest();
        }
        serve(socket);
    }
}

void PushMessageServer::dropIdlest() {
    // The smallest last-activity time marks the sender that has been quiet longest: of entries at
    // 2 s and 5 s, the 2 s one goes.
    const auto idlest = std::min_element(_connections.cbegin(), _connections.cend(),
                                         [](const Connection& a, const Connection& b) {
                                             return a.lastActiveNanoseconds < b.lastActiveNanoseconds;
                                         });
    if (idlest != _connections.cend()) {
        drop(idlest.key());
    }
}

void PushMessageServer::drop(QLocalSocket* socket) {
    // Removed before abort, which may signal disconnected at once; with the entry gone, that
    // handler emits no message.
    _connections.remove(socket);
    socket->abort();
    // Deleted later because drop can run inside this socket's own readyRead or timer handlers.
    socket->deleteLater();
}

void PushMessageServer::serve(QLocalSocket* socket) {
    // The idle time counts from the moment of acceptance until the first data arrives.
    _connections.insert(socket, {{}, _clock.nsecsElapsed()});
    // Keeps the table from holding a deleted socket, for example when the server deletes its
    // sockets as it is destroyed.
    connect(socket, &QObject::destroyed, this, [this, socket] { _connections.remove(socket); });
    // The timer belongs to the socket and dies with it. It starts once and is never restarted by
    // data, so the limit is on the whole delivery.
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, [this, socket] { drop(socket); });
    deadline->start(_readTimeoutMilliseconds);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        const auto connection = _connections.find(socket);
        // A socket already dropped may still report data; it is ignored.
        if (connection == _connections.end()) {
            return;
        }
        connection->bytes.append(socket->readAll());
        connection->lastActiveNanoseconds = _clock.nsecsElapsed();
        // More than 64 KiB buffered, for example 65537 bytes, ends the connection without a
        // message.
        if (connection->bytes.size() > kMaxMessageBytes) {
            drop(socket);
        }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        // A dropped connection has left the table already and carries no message.
        if (const auto connection = _connections.find(socket); connection != _connections.end()) {
            // readAll collects any bytes that arrived together with the close.
            const QByteArray bytes = connection->bytes + socket->readAll();
            _connections.erase(connection);
            // A connection closed without sending anything delivers no message.
            if (!bytes.isEmpty() && bytes.size() <= kMaxMessageBytes) {
                Q_EMIT messageReceived(QString::fromUtf8(bytes));
            }
        }
        socket->deleteLater();
    });
}

bool PushMessageServer::send(const QString& path, const QString& content, int timeoutMilliseconds) {
    QLocalSocket socket;
    socket.connectToServer(path, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMilliseconds)) {
        return false;
    }
    socket.write(content.toUtf8());
    // Each wait may last up to the time-out, so a slow write can take longer than one time-out in
    // all.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMilliseconds)) {
            return false;
        }
    }
    // Closing is what ends the message on the server side.
    socket.disconnectFromServer();
    return true;
}

} // namespace kits
