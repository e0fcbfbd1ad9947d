#include "platform/kits/push/push_message_server.h"

#include "platform/foundation/log.h"

#include <QLocalSocket>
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
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (!buffer->isEmpty() && buffer->size() <= kMaxMessageBytes) {
                Q_EMIT messageReceived(QString::fromUtf8(*buffer));
            }
            socket->deleteLater();
        });
    }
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
