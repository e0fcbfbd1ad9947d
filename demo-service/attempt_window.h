#pragma once

#include "demo-service/clock.h"

#include <QHash>
#include <QList>
#include <QString>

namespace demo {

// Counts attempts per key (a phone number) in a sliding window of the service's clock, so a
// limit such as "ten an hour" holds however the attempts are spread.
class AttemptWindow {
public:
    AttemptWindow(const Clock& clock, int limit, qint64 windowSeconds);

    // Seconds until the key may make one more attempt; 0 while it is under the limit.
    [[nodiscard]] qint64 waitSeconds(const QString& key) const;
    void record(const QString& key);
    void clear(const QString& key) { _attempts.remove(key); }

private:
    // Drops the keys whose attempts have all left the window, so random keys cannot pile up.
    void prune();

    const Clock& _clock;
    int _limit;
    qint64 _windowSeconds;
    // The last `limit` attempt times of each key, oldest first.
    QHash<QString, QList<qint64>> _attempts;
    qsizetype _sizeAfterPrune = 0;
};

// A wait in seconds as whole minutes, rounded up, for the refusal texts.
[[nodiscard]] constexpr qint64 minutesToWait(qint64 seconds) {
    return (seconds + 59) / 60;
}

} // namespace demo
