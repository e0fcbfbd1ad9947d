#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace kits {

// Custom push messages from a local command: each connection to an owner-only Unix socket
// carries one message, its UTF-8 text, ended by closing the connection.
class PushMessageServer : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxMessageBytes = 64 * 1024;

    explicit PushMessageServer(QObject* parent = nullptr);

    // Replaces a stale socket at `path`; false when it cannot listen there.
    bool listen(const QString& path);
    // The command's side: sends one message and waits until it is written.
    static bool send(const QString& path, const QString& content, int timeoutMilliseconds = 3000);

Q_SIGNALS:
    void messageReceived(const QString& content);

private:
    void acceptConnection();

    QLocalServer _server;
};

} // namespace kits
