#include "demo-service/attempt_window.h"

#include <algorithm>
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

qint64 AttemptWindow::waitSeconds(const QString& key) const {
    const auto it = _attempts.constFind(key);
    if (it == _attempts.cend() || it->times.size() < _limit) {
        return 0;
    }
    // The oldest of the last `limit` attempts frees a place when it leaves the window.
    return std::max<qint64>(0, it->times.first() + _windowSeconds - _clock.now());
}

void AttemptWindow::record(const QString& key) {
    Attempts& attempts = _attempts[key];
    attempts.times.append(_clock.now());
    attempts.sequence = ++_sequence;
    if (attempts.times.size() > _limit) {
        attempts.times.removeFirst();
    }
    // Pruning runs after a number of new keys that grows with the keys it kept, so it costs
    // little per attempt.
    if (_attempts.size() > std::min(_maxKeys, std::max(kPruneFloor, 2 * _sizeAfterPrune))) {
        prune();
    }
}

void AttemptWindow::prune() {
    const qint64 windowStart = _clock.now() - _windowSeconds;
    _attempts.removeIf(
        [windowStart](const auto& entry) { return entry.value().times.last() <= windowStart; });
    // Still too many: a quarter of the room is made at once, by the keys used the longest ago.
    const qsizetype kept = _maxKeys - _maxKeys / 4;
    if (_attempts.size() > kept) {
        std::vector<quint64> sequences;
        sequences.reserve(_attempts.size());
        for (const Attempts& attempts : std::as_const(_attempts)) {
            sequences.push_back(attempts.sequence);
        }
        const auto cut = sequences.end() - kept;
        std::nth_element(sequences.begin(), cut, sequences.end());
        const quint64 oldestKept = *cut;
        _attempts.removeIf([oldestKept](const auto& entry) { return entry.value().sequence < oldestKept; });
    }
    _sizeAfterPrune = _attempts.size();
}

} // namespace demo
