#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace kits {

// Custom push messages from a local command: each connection to an owner-only Unix socket
// carries one message, its UTF-8 text, ended by closing the connection. A few connections are
// served at a time and each has a few seconds to deliver; at the limit, the connection whose
// sender has been quiet the longest is closed to make room for a new one, and one that is still
// open at its time-out is closed without a message.
class PushMessageServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;
    static constexpr int kMaxConnections = 8;
    static constexpr int kDefaultReadTimeoutMilliseconds = 5000;

    explicit PushMessageServer(QObject* parent = nullptr);

    // Replaces a stale socket at `path`; false when it cannot listen there.
    bool listen(const QString& path);
    // The command's side: sends one message and waits until it is written.
    static bool send(const QString& path, const QString& content, int timeoutMilliseconds = 3000);

    void setReadTimeoutMilliseconds(int milliseconds) { _readTimeoutMilliseconds = milliseconds; }
    // Connections being served now.
    [[nodiscard]] int connectionCount() const { return static_cast<int>(_connections.size()); }

Q_SIGNALS:
    void messageReceived(const QString& content);

private:
    struct Connection {
        QByteArray bytes;
        qint64 lastActiveNanoseconds = 0;
    };

    void acceptConnection();
    void serve(QLocalSocket* socket);
    void dropIdlest();
    // Ends a connection without a message.
    void drop(QLocalSocket* socket);

    int _readTimeoutMilliseconds = kDefaultReadTimeoutMilliseconds;
    QElapsedTimer _clock;
    // Declared before the server, whose sockets leave it as it destroys them.
    QHash<QLocalSocket*, Connection> _connections;
    QLocalServer _server;
};

} // namespace kits
