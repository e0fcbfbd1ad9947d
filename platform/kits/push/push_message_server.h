#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

class QLocalSocket;

namespace kits {

// Custom push messages from a local command: each connection to an owner-only Unix socket
// carries one message, its UTF-8 text, ended by closing the connection. A few connections are
// served at a time and each has a few seconds to deliver; a connection beyond them is closed at
// once, and one that is still open at its time-out is closed without a message.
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
    [[nodiscard]] int connectionCount() const { return _connectionCount; }

Q_SIGNALS:
    void messageReceived(const QString& content);

private:
    void acceptConnection();
    void serve(QLocalSocket* socket);

    int _readTimeoutMilliseconds = kDefaultReadTimeoutMilliseconds;
    // Declared before the server, whose sockets count down as it destroys them.
    int _connectionCount = 0;
    QLocalServer _server;
};

} // namespace kits
