#pragma once

#include "demo-service/clock.h"

#include <QHash>
#include <QList>
#include <QString>

namespace demo {

// Counts attempts per key (a phone number, a client) in a sliding window of the service's clock,
// so a limit such as "ten an hour" holds however the attempts are spread. It drops the keys
// whose attempts have all left the window and holds at most maxKeys: past that, the keys whose
// last attempt is the oldest go first, but a key at its limit stays until its wait ends. While
// every place holds such a key, new keys find no room.
class AttemptWindow {
public:
    static constexpr qsizetype kDefaultMaxKeys = 50000;

    AttemptWindow(const Clock& clock, int limit, qint64 windowSeconds, qsizetype maxKeys = kDefaultMaxKeys);

    // Seconds until the key may make one more attempt; 0 while it is under the limit.
    [[nodiscard]] qint64 waitSeconds(const QString& key) const;
    // Whether an attempt of the key can be recorded; makes room when it has to.
    [[nodiscard]] bool hasRoomFor(const QString& key);
    // Records an attempt when hasRoomFor(key) holds, and nothing otherwise.
    void record(const QString& key);
    void clear(const QString& key) { _attempts.remove(key); }
    [[nodiscard]] qsizetype size() const { return _attempts.size(); }

private:
    struct Attempts {
        // The last `limit` attempt times, oldest first.
        QList<qint64> times;
        // When the last one was recorded, in the order of all records.
        quint64 sequence = 0;
    };

    [[nodiscard]] qint64 lockEnd(const Attempts& attempts) const;
    void prune();

    const Clock& _clock;
    int _limit;
    qint64 _windowSeconds;
    qsizetype _maxKeys;
    QHash<QString, Attempts> _attempts;
    qsizetype _sizeAfterPrune = 0;
    quint64 _sequence = 0;
    // When the first lock ends, while every place holds one: until then new keys find no room
    // without a search.
    qint64 _fullUntil = 0;
};

// A wait in seconds as whole minutes, rounded up, for the refusal texts.
[[nodiscard]] constexpr qint64 minutesToWait(qint64 seconds) {
    return (seconds + 59) / 60;
}

} // namespace demo
