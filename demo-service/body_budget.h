#pragma once

#include <QHash>
#include <QString>

namespace demo {

// What the request bodies still on their way may hold, by the bytes of them that have come: all
// of them together at most `total`, and one client's, forms and uploads alike, at most
// `perClient`, so that one client cannot hold what every other needs. When they hold all they may,
// the client holding the most is the one to give a body up, so that a few clients cannot hold
// what every other needs either.
class BodyBudget {
public:
    struct Limits {
        qint64 total = 0;
        qint64 perClient = 0;
    };
    enum class Verdict { Granted, ClientShareTaken, Spent };

    explicit BodyBudget(Limits limits)
        : _limits(limits) {}

    // Takes more bytes for a body of the client; nothing when they are refused.
    [[nodiscard]] Verdict take(const QString& client, qint64 bytes);
    // Gives back bytes that take() granted.
    void giveBack(const QString& client, qint64 bytes);
    // The client to give a body up when the client's `bytes` more find no room: the one holding
    // the most, if it would still hold more than the client then; empty when there is none.
    [[nodiscard]] QString greedierThan(const QString& client, qint64 bytes) const;

private:
    Limits _limits;
    qint64 _held = 0;
    QHash<QString, qint64> _shares;
};

} // namespace demo
