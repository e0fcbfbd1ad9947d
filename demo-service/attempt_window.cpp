#include "demo-service/attempt_window.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace demo {

namespace {
constexpr qsizetype kPruneFloor = 1024;
}

AttemptWindow::AttemptWindow(const Clock& clock, int limit, qint64 windowSeconds, qsizetype maxKeys)
    : _clock(clock)
    , _limit(limit)
    , _windowSeconds(windowSeconds)
    , _maxKeys(maxKeys) {}

qint64 AttemptWindow::lockEnd(const Attempts& attempts) const {
    // The oldest of the last `limit` attempts frees a place when it leaves the window.
    return attempts.times.size() < _limit ? 0 : attempts.times.first() + _windowSeconds;
}

qint64 AttemptWindow::waitSeconds(const QString& key) const {
    const auto it = _attempts.constFind(key);
    return it == _attempts.cend() ? 0 : std::max<qint64>(0, lockEnd(*it) - _clock.now());
}

bool AttemptWindow::hasRoomFor(const QString& key) {
    if (_attempts.size() < _maxKeys || _attempts.contains(key)) {
        return true;
    }
    if (_clock.now() < _fullUntil) {
        return false;
    }
    prune();
    return _attempts.size() < _maxKeys;
}

void AttemptWindow::record(const QString& key) {
    if (!hasRoomFor(key)) {
        return;
    }
    Attempts& attempts = _attempts[key];
    attempts.times.append(_clock.now());
    attempts.sequence = ++_sequence;
    if (attempts.times.size() > _limit) {
        attempts.times.removeFirst();
    }
    // Pruning runs after a number of new keys that grows with the keys it kept, so it costs
    // little per attempt.
    if (_attempts.size() > std::max(kPruneFloor, 2 * _sizeAfterPrune)) {
        prune();
    }
}

void AttemptWindow::prune() {
    const qint64 now = _clock.now();
    const qint64 windowStart = now - _windowSeconds;
    _attempts.removeIf(
        [windowStart](const auto& entry) { return entry.value().times.last() <= windowStart; });
    // Still too many: a quarter of the room is made at once, by the keys not locked that were
    // used the longest ago.
    const qsizetype kept = _maxKeys - _maxKeys / 4;
    if (_attempts.size() > kept) {
        std::vector<quint64> unlocked;
        for (const Attempts& attempts : std::as_const(_attempts)) {
            if (lockEnd(attempts) <= now) {
                unlocked.push_back(attempts.sequence);
            }
        }
        const auto evicted = std::min<qsizetype>(_attempts.size() - kept, qsizetype(unlocked.size()));
        if (evicted > 0) {
            std::nth_element(unlocked.begin(), unlocked.begin() + (evicted - 1), unlocked.end());
            const quint64 newestEvicted = unlocked[evicted - 1];
            _attempts.removeIf([this, now, newestEvicted](const auto& entry) {
                return entry.value().sequence <= newestEvicted && lockEnd(entry.value()) <= now;
            });
        }
    }
    _fullUntil = 0;
    if (_attempts.size() >= _maxKeys) {
        _fullUntil = std::numeric_limits<qint64>::max();
        for (const Attempts& attempts : std::as_const(_attempts)) {
            _fullUntil = std::min(_fullUntil, lockEnd(attempts));
        }
    }
    _sizeAfterPrune = _attempts.size();
}

} // namespace demo
