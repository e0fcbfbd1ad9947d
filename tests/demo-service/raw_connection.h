#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

// A connection that writes raw bytes, for heads and bodies no well-behaved client sends; from a
// loopback address of its choice, as another client.
class RawConnection {
public:
    // A wait for what is to come ends as soon as it comes: generous, for a busy machine.
    static constexpr int kWaitMs = 30'000;

    explicit RawConnection(quint16 port, const QHostAddress& from = {});

    void send(const QByteArray& bytes) { _socket.write(bytes); }
    void sendAndLeave(const QByteArray& bytes);
    [[nodiscard]] bool closed() const { return _socket.state() == QAbstractSocket::UnconnectedState; }
    // Whether all that was given to send has gone to the service.
    [[nodiscard]] bool sent() const { return _socket.bytesToWrite() == 0; }
    bool waitUntilClosed(int timeoutMs = kWaitMs);
    // The first reply's status line and body once a whole reply has come.
    QByteArray waitForReply(int timeoutMs = kWaitMs);
    [[nodiscard]] const QByteArray& received() const { return _received; }
    // Sends a piece every interval until the connection closes.
    void trickle(const QByteArray& piece, int intervalMs);

private:
    QTcpSocket _socket;
    QByteArray _received;
    QTimer _trickle;
};

// The head of a form POST whose body is to be of the given length.
[[nodiscard]] QByteArray postHead(const QByteArray& path, qint64 contentLength);
