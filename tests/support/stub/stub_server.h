#pragma once

// An in-process HTTP/1.1 server for tests, on 127.0.0.1 and a free port, run by the test's own
// event loop. It answers canned replies per path and records every request, so a test can check
// what went over the wire. It can also misbehave on purpose: answer late, never answer, cut a
// reply short or close the connection without a word.
//
//     StubServer server;                       // listens at once
//     Settings::shared().setValue("service/api_host", server.origin());
//     server.setJsonReply("/custom/v1/user/login", R"({"status":10000})");
//     ... start the request ...
//     ASSERT_TRUE(server.waitForRequests(1));
//     EXPECT_EQ(server.lastRequest().formFields.value("phone"), "138");
//
// Paths are matched without the query. A path without a reply gets 404 with an empty body.
// Queued replies (queueReply) are used first, one per request, before the path's fixed reply.
// A held reply waits until the test lets it through (releaseHeld), so a test can change the client
// in between, such as closing the screen that asked.

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMultiMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

namespace teststub {

struct StubReply {
    enum class Behaviour {
        Answer,      // the status and body, after `delayMilliseconds`
        NeverAnswer, // keeps the connection open and silent
        Truncate,    // announces the whole body (at least one byte), sends half of it and closes
        Close,       // closes the connection without answering
        Trickle,     // sends the head without a length, then `chunkBytes` of the body every
                     // `delayMilliseconds`, and closes after the last
    };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMilliseconds = 0;
    Behaviour behaviour = Behaviour::Answer;
    int chunkBytes = 1;
    // More header lines, such as "Location: ..." ("Name: value", without the line end).
    QList<QByteArray> headers;
    // Kept back until StubServer::releaseHeld(), then sent as its behaviour says.
    bool held = false;

    [[nodiscard]] static StubReply json(const QByteArray& body, int status = 200);
    [[nodiscard]] static StubReply misbehaving(Behaviour behaviour, const QByteArray& body = {});
    // A picture of one colour, as a PNG of `format`'s pixels (8-bit grey keeps a large one light).
    [[nodiscard]] static StubReply png(const QColor& colour, const QSize& size = {8, 8},
                                       QImage::Format format = QImage::Format_RGB32);
};

struct RecordedRequest {
    QByteArray method;
    // The path as sent on the wire (still percent-encoded) and decoded.
    QByteArray rawPath;
    QString path;
    // The query as sent (without "?") and its decoded fields.
    QByteArray rawQuery;
    QMultiMap<QString, QString> queryFields;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    // The body's fields, decoded as a server decodes a form ("+" is a space, "%2B" a plus).
    QMultiMap<QString, QString> formFields;
};

class StubServer : public QObject {
    Q_OBJECT
public:
    explicit StubServer(QObject* parent = nullptr);
    ~StubServer() override;

    [[nodiscard]] quint16 port() const;
    // "http://127.0.0.1:PORT", the form of the service's API host.
    [[nodiscard]] QString origin() const;

    void setReply(const QString& path, const StubReply& reply);
    void setJsonReply(const QString& path, const QByteArray& body, int status = 200);
    void queueReply(const QString& path, const StubReply& reply);
    // Sends the held replies of the requests that have arrived.
    void releaseHeld();
    // While set, every reply is held as if it were marked so (a path without a reply too).
    void setHoldsEveryReply(bool holds) { _holdsEveryReply = holds; }

    [[nodiscard]] const QList<RecordedRequest>& requests() const { return _requests; }
    [[nodiscard]] QList<RecordedRequest> requestsTo(const QString& path) const;
    [[nodiscard]] RecordedRequest lastRequest() const;
    void clearRequests();
    // Runs the event loop until `count` requests in all have arrived or the time is up: by default a
    // generous time, since a wait ends as soon as they are in, and a busy machine may take seconds.
    [[nodiscard]] bool waitForRequests(qsizetype count, int timeoutMilliseconds = 30'000);

    // Decodes "application/x-www-form-urlencoded" text the way a server does.
    [[nodiscard]] static QMultiMap<QString, QString> decodeForm(const QByteArray& text);

Q_SIGNALS:
    void requestReceived(const teststub::RecordedRequest& request);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    [[nodiscard]] StubReply replyFor(const QString& path);

    QTcpServer* _server;
    QHash<QString, StubReply> _replies;
    QHash<QString, QList<StubReply>> _queued;
    QList<RecordedRequest> _requests;
    QHash<QTcpSocket*, QByteArray> _buffers;
    QList<std::function<void()>> _held;
    bool _holdsEveryReply = false;
};

} // namespace teststub
