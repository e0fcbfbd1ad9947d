#pragma once

#include <QHash>
#include <QString>

namespace demo {

// What the request bodies still on their way may hold, by the bytes of them that have come: all
// of them together at most `total`, and one client's, forms and uploads alike, at most
// `perClient`, so that one client cannot hold what every other needs. When they hold all they
// may, it tells which body may give way to another: the largest of the client holding the most,
// so that a few clients cannot hold what every other needs either, and the one that has held its
// bytes the longest, so that many clients holding a little each cannot keep a larger body out for
// good. A body waiting for its turn, or past it, gives way by age alone.
class BodyBudget {
public:
    // A body on its way, by any key that tells it from the others, e.g. its connection.
    using Body = quintptr;
    struct Limits {
        qint64 total = 0;
        qint64 perClient = 0;
    };
    enum class Verdict { Granted, ClientShareTaken, Spent };
    enum class Turn { None, Waiting, Taken };

    explicit BodyBudget(Limits limits)
        : _limits(limits) {}

    // Takes more bytes for the client's body at the time given in milliseconds; nothing when they
    // are refused.
    [[nodiscard]] Verdict take(Body body, const QString& client, qint64 bytes, qint64 nowMs);
    [[nodiscard]] qint64 heldBy(Body body) const { return _bodies.value(body).bytes; }
    // What the bodies may take before they hold all they may.
    [[nodiscard]] qint64 room() const { return _limits.total - _held; }
    // Gives back all that the body holds, and forgets it.
    void giveBack(Body body);
    // The client's body found no room and waits for its turn; from now on it gives way by age alone.
    void waitForTurn(Body body, const QString& client);
    // The body's turn came.
    void takeTurn(Body body);
    [[nodiscard]] Turn turnOf(Body body) const { return _bodies.value(body).turn; }
    // The largest body, of those that never waited their turn, of the client holding the most,
    // when that client holds more than the given one would with `bytes` more; 0 for none.
    [[nodiscard]] Body largestOfGreediest(const QString& client, qint64 bytes) const;
    // The body of another client that has held bytes the longest; 0 for none.
    [[nodiscard]] Body longestHeldBeside(const QString& client) const;
    // Since when, in milliseconds, the body holds bytes.
    [[nodiscard]] qint64 holdingSinceMs(Body body) const { return _bodies.value(body).sinceMs; }

private:
    struct Holding {
        QString client;
        qint64 bytes = 0;
        qint64 sinceMs = 0;
        Turn turn = Turn::None;
    };

    Limits _limits;
    qint64 _held = 0;
    QHash<QString, qint64> _shares;
    QHash<Body, Holding> _bodies;
};

} // namespace demo
