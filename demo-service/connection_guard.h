#pragma once

#include "demo-service/body_budget.h"
#include "demo-service/heap.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QTcpServer>
#include <QTimer>
#include <functional>

class QTcpSocket;

namespace demo {

struct ConnectionLimits {
    int maxConnections = 4096;
    int idleTimeoutMs = 30000;
    qint64 maxHeadBytes = 16 * 1024;
    // What the bodies still on their way may hold together, as much as the stored uploads, and
    // what one client's forms and uploads may hold of it: a quarter, so that several clients
    // always fit. They hold what has come of them, past the first smallFormBytes of each: those
    // are held by their connection alone, as its head is, so that a small form (a login, a
    // payment) always has room.
    qint64 maxArrivingBodyBytes = 64 * 1024 * 1024;
    qint64 maxArrivingBodyBytesPerClient = 16 * 1024 * 1024;
    qint64 smallFormBytes = 4 * 1024;
    // A body that finds no room, and no client holding more than its own would, waits for room
    // with its bytes left with its sender; after this long, it is its turn to take the place of
    // the body of another client that has held its bytes the longest, as long at least.
    int bodyTurnMs = 2000;
    int headTimeoutMs = 10000;
    // A request on its way must come at this rate at least; it may fall behind by the grace, and
    // what it sent earlier buys it no more than that.
    int slowRequestGraceMs = 5000;
    qint64 slowestBytesPerSecond = 4096;
    // What one connection's client may leave unanswered or unread before it is closed: requests
    // whose replies wait for an earlier one, and reply bytes not yet taken by the client.
    int maxQueuedRequests = 32;
    qint64 maxUnreadReplyBytes = 4 * 1024 * 1024;
};

// Accepts the connections for Qt HttpServer and watches each one's bytes before the server
// reads them. Qt HttpServer 6.4 reads a whole request body into memory before any handler sees
// it, keeps a connection open for as long as the client likes and takes any number of them; it
// has no setting for any of this. So the guard
// - answers 400 to a head whose body's length is not one the server would read alike: lengths
//   that disagree, or a length beside the chunked coding;
// - answers 413 as soon as a request's head shows a body over the path's limit (a chunked body
//   once its bytes pass it), and 431 for a head over maxHeadBytes; the server never sees them;
// - answers 429 to a request whose body's bytes, as they come, would take its client past its
//   share of the bodies on their way; when its bytes would take them past what they may hold and
//   another client holds more than its client would, that client's largest body on its way is
//   answered 503 instead; the body is answered 503 when no other client's body holds any;
//   otherwise it waits, read no further, its sender held back, until there is room for the rest
//   of it or its turn comes, and then takes the place of the body of another client that has
//   held its bytes the longest, for a turn at least (503); a body holds what has come of it until
//   the server has read it or it is refused;
// - answers "100 Continue" to a head that passes and expects it, which the server does not;
// - closes a connection whose request head is not complete within headTimeoutMs, or whose
//   request falls behind slowestBytesPerSecond by more than the grace;
// - closes a connection after idleTimeoutMs without a byte either way, unless a reply is pending;
// - keeps at most maxConnections open: a new one takes the place of the one idle the longest if
//   that one has been idle for a second, and is answered 503 otherwise; but the client (remote
//   address) holding the most gives up its idlest one, waiting or not, to a client holding at
//   least two fewer;
// - hands the heap's free memory back to the system, in the sweep that closes idle and slow
//   connections, whenever far more of it is resident than the heap keeps (HeapTrimmer).
// It reads nothing itself: it peeks at what the server is about to read, so its slot must run
// before the server's, which holds since it connects first. The server keeps every byte of a
// request it reads in a transaction besides the request it builds, so the guard commits that
// transaction as the bytes come: the server parses all it reads, and a body is held once.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT
public:
    // The largest body a request for the path may carry.
    using BodyLimit = std::function<qint64(const QString& path)>;

    ConnectionGuard(ConnectionLimits limits, BodyLimit bodyLimit, QObject* parent = nullptr);

    // A request was handed to the handlers, or its reply written: while one is pending, the
    // connection is neither idle nor taken away, nor held to the pace of a request on its way.
    void requestStarted(QTcpSocket* socket);
    void requestFinished(QTcpSocket* socket);
    [[nodiscard]] int connectionCount() const { return static_cast<int>(_connections.size()); }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Connection {
        qint64 lastActiveMs = 0;
        QString client;
        int repliesPending = 0;
        // A request is on its way: since when, and how far ahead of the slowest pace it was when
        // its last bytes came.
        bool receiving = true;
        qint64 receivingSinceMs = 0;
        qint64 aheadBytes = 0;
        qint64 aheadAtMs = 0;
        // The current request as far as the guard has seen it.
        QByteArray head;
        qint64 requestBytes = 0;
        qsizetype headBytes = -1;
        bool chunked = false;
        bool expectsContinue = false;
        qint64 declaredBytes = 0;
        qint64 bodyLimit = 0;
        // When the body first found no room, in the order bodies did; 0 while it never did.
        quint64 waitingSince = 0;
    };

    struct Refusal {
        int httpStatus = 0;
        QString reason;
    };

    // Counts the socket among the connections of the client until it goes.
    Connection& track(QTcpSocket* socket, const QString& client);
    void inspect(QTcpSocket* socket);
    // Reads the path and the body's headers from a complete head: a status of 0 when they pass.
    [[nodiscard]] Refusal checkHead(Connection& connection, qsizetype headEnd) const;
    // The bytes of the connection's body that have come.
    [[nodiscard]] static qint64 bodyBytesOf(const Connection& connection);
    [[nodiscard]] static Refusal tooLarge(qint64 bodyLimit);
    [[nodiscard]] static Refusal noBodyRoom();
    [[nodiscard]] static BodyBudget::Body bodyOf(QTcpSocket* socket) {
        return reinterpret_cast<BodyBudget::Body>(socket);
    }
    [[nodiscard]] static QTcpSocket* socketOf(BodyBudget::Body body) {
        return reinterpret_cast<QTcpSocket*>(body);
    }
    // Holds the bytes of the body that have come, past the first smallFormBytes, among those the
    // bodies on their way may hold: a status of 0 when they are there or the body waits its turn.
    [[nodiscard]] Refusal reserve(QTcpSocket* socket, qint64 bodyBytes);
    // Gives back what the connection's body holds of the budget.
    void release(QTcpSocket* socket);
    // Lets the socket read a little more than what the server has yet to read of it.
    static void readOn(QTcpSocket* socket);
    // Reads no more of the body, which waits for its turn, until there is room or the turn
    // comes: its sender is held back by the connection meanwhile.
    void pause(QTcpSocket* socket, Connection& connection);
    void takeTurn(QTcpSocket* socket, quint64 waitingSince);
    void goOnWhileThereIsRoom();
    // The bytes of its body the connection has yet to hold; a read's worth for a chunked one.
    [[nodiscard]] qint64 restOf(QTcpSocket* socket, const Connection& connection) const;
    // The body takes room for the bytes that found none, or waits on.
    void goOn(QTcpSocket* socket);
    // False when the connection was not paused.
    bool unpause(QTcpSocket* socket, const Connection& connection);
    // A request begins to come on the connection: it is held to the pace from now.
    void startReceiving(Connection& connection, qint64 now) const;
    void refuse(QTcpSocket* socket, const Refusal& refusal);
    void touch(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    void sweep();
    [[nodiscard]] bool tooSlow(const Connection& connection, qint64 now) const;
    // How far ahead of the slowest pace the connection's request is; below 0 once it fell behind.
    [[nodiscard]] qint64 aheadBytes(const Connection& connection, qint64 now) const;
    // The most a request may be ahead: the grace's worth at the slowest pace.
    [[nodiscard]] qint64 mostAheadBytes() const;
    // Closes a connection for one of the client's; false when none may go.
    bool makeRoom(const QString& client);
    void close(QTcpSocket* socket);

    ConnectionLimits _limits;
    BodyLimit _bodyLimit;
    QHash<QTcpSocket*, Connection> _connections;
    QHash<QString, int> _connectionsOfClient;
    BodyBudget _bodies;
    // The connections whose bodies wait, by when they first did.
    QMap<quint64, QTcpSocket*> _paused;
    quint64 _waits = 0;
    bool _goingOnQueued = false;
    HeapTrimmer _heap;
    // No connection may give way before then; saves looking through them all for every refusal.
    qint64 _noRoomUntilMs = 0;
    QElapsedTimer _clock;
    QTimer _sweep;
};

} // namespace demo
