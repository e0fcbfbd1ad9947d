/*
 * Opens a TCP connection from an optional chosen local address to a port on the loopback host, and
 * gathers every byte the service sends into _received through the readyRead handler. Each wait
 * spins Qt's event loop with QTest::qWaitFor, so that handler and the trickle timer only run while
 * some wait or a later test wait is in progress.
 */
#include "tests/demo-service/raw_connection.h"

#include <QTest>
#include <gtest/gtest.h>

RawConnection::RawConnection(quint16 port, const QHostAddress& from) {
    // Connected before connectToHost so that no early reply bytes are lost.
    QObject::connect(&_socket, &QIODevice::readyRead, [this] { _received += _socket.readAll(); });
    if (!from.isNull()) {
        _socket.bind(from);
    }
    _socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([this] { return _socket.state() == QAbstractSocket::ConnectedState; }));
}

void RawConnection::sendAndLeave(const QByteArray& bytes) {
    _socket.write(bytes);
    _socket.flush();
    // abort drops the connection at once, with no orderly close, right after the flush.
    _socket.abort();
}

bool RawConnection::waitUntilClosed(int timeoutMs) {
    return QTest::qWaitFor([this] { return closed(); }, timeoutMs);
}

QByteArray RawConnection::waitForReply(int timeoutMs) {
    // A reply counts as whole once the head has ended and the buffer ends with '}'; Content-Length
    // is not consulted, so this only fits JSON object bodies.
    EXPECT_TRUE(QTest::qWaitFor([this] { return _received.contains("\r\n\r\n") && _received.endsWith('}'); },
                                timeoutMs));
    return _received;
}

void RawConnection::trickle(const QByteArray& piece, int intervalMs) {
    // Each call adds another timeout connection, so calling trickle twice writes both pieces every
    // tick.
    QObject::connect(&_trickle, &QTimer::timeout, &_socket, [this, piece] { _socket.write(piece); });
    _trickle.start(intervalMs);
}

QByteArray postHead(const QByteArray& path, qint64 contentLength) {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
           "Content-Length: " + QByteArray::number(contentLength) + "\r\n\r\n";
}
