#pragma once

#include "demo-service/attempt_window.h"

#include <QHash>

namespace demo {

// Wrong guesses of a secret (a password) per key, each checked off the request thread. A check
// counts as a wrong guess from when it starts, so that checks sent at once cannot pass the limit;
// a right guess clears the count. While checks of a key are running, a key at its limit is
// undecided rather than locked: one of them may be right.
class GuessLimit {
public:
    enum class Verdict { Open, Locked, Undecided, Busy };

    GuessLimit(const Clock& clock, int limit, qint64 windowSeconds);

    // Whether a check of the key may start; the wait of a locked key in *waitSeconds.
    [[nodiscard]] Verdict verdict(const QString& key, qint64* waitSeconds);
    // A check that verdict() let through has started.
    void start(const QString& key);
    // It ended, with a right guess or not.
    void finish(const QString& key, bool right);
    void clear(const QString& key) { _wrongGuesses.clear(key); }
    [[nodiscard]] qsizetype size() const { return _wrongGuesses.size(); }

private:
    AttemptWindow _wrongGuesses;
    QHash<QString, int> _running;
};

} // namespace demo
