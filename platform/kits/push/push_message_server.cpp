#include "platform/kits/push/push_message_server.h"

#include "platform/foundation/log.h"

#include <QLocalSocket>
#include <QTimer>
#include <memory>

namespace kits {

PushMessageServer::PushMessageServer(QObject* parent)
    : QObject(parent) {
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, &PushMessageServer::acceptConnection);
}

bool PushMessageServer::listen(const QString& path) {
    QLocalServer::removeServer(path);
    if (!_server.listen(path)) {
        foundation::log(QStringLiteral("push messages: cannot listen: %1").arg(_server.errorString()));
        return false;
    }
    return true;
}

void PushMessageServer::acceptConnection() {
    while (QLocalSocket* socket = _server.nextPendingConnection()) {
        if (_connectionCount >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void PushMessageServer::serve(QLocalSocket* socket) {
    ++_connectionCount;
    connect(socket, &QObject::destroyed, this, [this] { --_connectionCount; });
    struct Message {
        QByteArray bytes;
        bool dropped = false;
    };
    auto message = std::make_shared<Message>();
    const auto drop = [socket, message] {
        message->dropped = true;
        message->bytes.clear();
        socket->abort();
    };
    auto* deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, drop);
    deadline->start(_readTimeoutMilliseconds);
    connect(socket, &QLocalSocket::readyRead, this, [socket, message, drop] {
        message->bytes.append(socket->readAll());
        if (message->bytes.size() > kMaxMessageBytes) {
            drop();
        }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, message] {
        if (!message->dropped) {
            message->bytes.append(socket->readAll());
        }
        if (!message->dropped && !message->bytes.isEmpty() && message->bytes.size() <= kMaxMessageBytes) {
            Q_EMIT messageReceived(QString::fromUtf8(message->bytes));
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
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMilliseconds)) {
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

} // namespace kits
