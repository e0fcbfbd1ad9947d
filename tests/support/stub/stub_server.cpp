/*
 * Bytes from each accepted socket gather in a buffer of their own. onReadyRead cuts as many
 * complete requests from it as it holds, records each, emits requestReceived and then answers.
 * replyFor takes the path's first queued reply, then its fixed reply, then a 404. answer wraps the
 * sending in a closure that first checks the socket still exists, then holds it for releaseHeld,
 * runs it on a timer or runs it at once.
 */
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QHostAddress>
#include <QImage>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <utility>

namespace teststub {

namespace {

// The plus becomes a space before percent-decoding, so an encoded plus stays a plus: "a+b%2B"
// decodes to "a b+".
QString decodeComponent(QByteArray text) {
    text.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

// Any status not listed here gets "Status" as its phrase.
QByteArray statusLine(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 307:
        return "Temporary Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// A complete request in `buffer`: its head ends with a blank line and its body is as long as
// Content-Length says. Returns the bytes it used, 0 while incomplete.
qsizetype parseRequest(const QByteArray& buffer, RecordedRequest& request) {
    // Nothing is parsed until the whole head has arrived; returning 0 leaves the bytes in the
    // buffer for the next read.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        return 0;
    }
    // Splitting on '\n' leaves a '\r' at the end of each line; the trimmed() calls below drop it.
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype queryAt = target.indexOf('?');
    // For "GET /a%20b?x=1 HTTP/1.1": rawPath "/a%20b", rawQuery "x=1", path "/a b".
    request.rawPath = queryAt < 0 ? target : target.left(queryAt);
    request.rawQuery = queryAt < 0 ? QByteArray() : target.mid(queryAt + 1);
    request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(request.rawPath));
    request.queryFields = StubServer::decodeForm(request.rawQuery);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // Lines without a colon are skipped; a repeated header name keeps only its last value,
        // since QHash::insert replaces.
        if (colon > 0) {
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
        }
    }
    // Without a Content-Length (or with one that is not a number) the body is empty.
    const qsizetype length = request.headers.value("content-length", "0").toLongLong();
    // With the head ending at 100 and Content-Length 10, the request is complete once 114 bytes
    // are in.
    if (buffer.size() < headEnd + 4 + length) {
        return 0;
    }
    // Bytes beyond the body stay in the buffer as the start of the next request.
    request.body = buffer.mid(headEnd + 4, length);
    // Only form-encoded bodies fill formFields; any other body leaves it empty.
    if (request.headers.value("content-type").startsWith("application/x-www-form-urlencoded")) {
        request.formFields = StubServer::decodeForm(request.body);
    }
    return headEnd + 4 + length;
}

} // namespace

StubReply StubReply::json(const QByteArray& body, int status) {
    StubReply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

StubReply StubReply::misbehaving(Behaviour behaviour, const QByteArray& body) {
    StubReply reply;
    reply.behaviour = behaviour;
    reply.body = body;
    return reply;
}

// The PNG's bytes go straight into reply.body; the status stays 200.
StubReply StubReply::png(const QColor& colour, const QSize& size, QImage::Format format) {
    QImage image(size, format);
    image.fill(colour);
    StubReply reply;
    QBuffer buffer(&reply.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    reply.contentType = "image/png";
    return reply;
}

StubServer::StubServer(QObject* parent)
    : QObject(parent)
    , _server(new QTcpServer(this)) {
    connect(_server, &QTcpServer::newConnection, this, &StubServer::onNewConnection);
    // Port 0 lets the system pick a free port, which port() reads back.
    _server->listen(QHostAddress::LocalHost, 0);
}

StubServer::~StubServer() = default;

quint16 StubServer::port() const {
    return _server->serverPort();
}

QString StubServer::origin() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void StubServer::setReply(const QString& path, const StubReply& reply) {
    // Replaces any earlier fixed reply for the path.
    _replies.insert(path, reply);
}

void StubServer::setJsonReply(const QString& path, const QByteArray& body, int status) {
    setReply(path, StubReply::json(body, status));
}

void StubServer::queueReply(const QString& path, const StubReply& reply) {
    _queued[path].append(reply);
}

void StubServer::releaseHeld() {
    // The list is taken out before it runs, so it is empty afterwards and each held reply goes out
    // once.
    for (const std::function<void()>& send : std::exchange(_held, {})) {
        send();
    }
}

QList<RecordedRequest> StubServer::requestsTo(const QString& path) const {
    QList<RecordedRequest> matching;
    for (const RecordedRequest& request : _requests) {
        if (request.path == path) {
            matching.append(request);
        }
    }
    return matching;
}

RecordedRequest StubServer::lastRequest() const {
    return _requests.isEmpty() ? RecordedRequest{} : _requests.last();
}

void StubServer::clearRequests() {
    _requests.clear();
}

bool StubServer::waitForRequests(qsizetype count, int timeoutMilliseconds) {
    // qWaitFor spins the event loop, so the server's sockets are served while the test waits.
    return QTest::qWaitFor([this, count] { return _requests.size() >= count; }, timeoutMilliseconds);
}

QMultiMap<QString, QString> StubServer::decodeForm(const QByteArray& text) {
    QMultiMap<QString, QString> fields;
    // Without this, splitting empty text would yield one field with an empty name.
    if (text.isEmpty()) {
        return fields;
    }
    for (const QByteArray& pair : text.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // "flag" becomes a field with an empty value; "a=1&a=2" keeps both values under "a".
        if (equals < 0) {
            fields.insert(decodeComponent(pair), QString());
        } else {
            fields.insert(decodeComponent(pair.left(equals)), decodeComponent(pair.mid(equals + 1)));
        }
    }
    return fields;
}

void StubServer::onNewConnection() {
    // One newConnection signal may stand for several connections, so all pending ones are taken.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The socket is deleted later because it is still emitting the signal being handled.
            _buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void StubServer::onReadyRead(QTcpSocket* socket) {
    // The first read of a socket creates its empty buffer.
    QByteArray& buffer = _buffers[socket];
    buffer += socket->readAll();
    // One read may carry several requests, so parsing repeats until what is left is incomplete.
    for (;;) {
        RecordedRequest request;
        const qsizetype used = parseRequest(buffer, request);
        if (used == 0) {
            return;
        }
        buffer.remove(0, used);
        // Recording comes before answering, so a held or never-answered request still counts for
        // waitForRequests.
        _requests.append(request);
        Q_EMIT requestReceived(request);
        answer(socket, request);
    }
}

StubReply StubServer::replyFor(const QString& path) {
    auto queued = _queued.find(path);
    // An emptied queue falls through to the fixed reply; a path with neither gets 404 with an
    // empty body.
    if (queued != _queued.end() && !queued->isEmpty()) {
        return queued->takeFirst();
    }
    return _replies.value(path, StubReply::json({}, 404));
}

namespace {

// Sends the body `chunkBytes` at a time, one chunk every `delayMilliseconds`, then closes.
void trickle(QPointer<QTcpSocket> socket, const StubReply& reply, qsizetype sent) {
    if (socket.isNull()) {
        return;
    }
    // Body of 5 bytes with chunkBytes 2: chunks of 2, 2 and 1 go out, then the next tick closes.
    if (sent >= reply.body.size()) {
        socket->disconnectFromHost();
        return;
    }
    socket->write(reply.body.mid(sent, reply.chunkBytes));
    // The timer belongs to the socket, so a pending chunk is dropped if the socket is destroyed.
    QTimer::singleShot(reply.delayMilliseconds, socket,
                       [socket, reply, sent] { trickle(socket, reply, sent + reply.chunkBytes); });
}

} // namespace

void StubServer::answer(QTcpSocket* socket, const RecordedRequest& request) {
    const StubReply reply = replyFor(request.path);
    // A held or delayed send may run after the client has hung up and the socket has been deleted;
    // the guard lets it notice.
    QPointer<QTcpSocket> guarded(socket);
    // Trickle leaves the length out, so the client reads the body until the connection closes.
    const auto head = [reply](std::optional<qsizetype> announced) -> QByteArray {
        QByteArray text =
            "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + statusLine(reply.status) + "\r\n";
        text += "Content-Type: " + reply.contentType + "\r\n";
        if (announced) {
            text += "Content-Length: " + QByteArray::number(*announced) + "\r\n";
        }
        for (const QByteArray& line : reply.headers) {
            text += line + "\r\n";
        }
        // Every answer closes the connection after it.
        return text + "Connection: close\r\n\r\n";
    };
    const auto send = [guarded, reply, head] {
        if (guarded.isNull()) {
            return;
        }
        switch (reply.behaviour) {
        case StubReply::Behaviour::NeverAnswer:
            return;
        case StubReply::Behaviour::Close:
            guarded->disconnectFromHost();
            return;
        case StubReply::Behaviour::Trickle:
            guarded->write(head(std::nullopt));
            trickle(guarded, reply, 0);
            return;
        case StubReply::Behaviour::Answer:
        case StubReply::Behaviour::Truncate:
            break;
        }
        const bool truncate = reply.behaviour == StubReply::Behaviour::Truncate;
        // A cut reply announces at least one byte more than it sends.
        const qsizetype announced = truncate ? std::max<qsizetype>(reply.body.size(), 1) : reply.body.size();
        guarded->write(head(announced) + (truncate ? reply.body.left(reply.body.size() / 2) : reply.body));
        guarded->disconnectFromHost();
    };
    // Holding wins over delay: a released reply goes out at once whatever its delayMilliseconds.
    if (reply.held || _holdsEveryReply) {
        _held.append(send);
    } else if (reply.delayMilliseconds > 0 && reply.behaviour != StubReply::Behaviour::Trickle) {
        QTimer::singleShot(reply.delayMilliseconds, this, send);
    } else {
        send();
    }
}

} // namespace teststub
