/*
 * Pairs an AttemptWindow of wrong guesses with a count of running checks per key. start records
 * the guess before the check runs; finish lowers the count and, on a right guess, clears the
 * window.
 */
#include "demo-service/guess_limit.h"

namespace demo {

GuessLimit::GuessLimit(const Clock& clock, int limit, qint64 windowSeconds)
    : _wrongGuesses(clock, limit, windowSeconds) {}

GuessLimit::Verdict GuessLimit::verdict(const QString& key, qint64* waitSeconds) {
    *waitSeconds = _wrongGuesses.waitSeconds(key);
    if (*waitSeconds > 0) {
        // A running check may still prove right and lift the lock, so the caller hears Undecided
        // rather than Locked.
        return _running.contains(key) ? Verdict::Undecided : Verdict::Locked;
    }
    return _wrongGuesses.hasRoomFor(key) ? Verdict::Open : Verdict::Busy;
}

void GuessLimit::start(const QString& key) {
    _wrongGuesses.record(key);
    ++_running[key];
}

void GuessLimit::finish(const QString& key, bool right) {
    if (const auto it = _running.find(key); it != _running.end() && --*it == 0) {
        _running.erase(it);
    }
    if (right) {
        _wrongGuesses.clear(key);
    }
}

} // namespace demo
