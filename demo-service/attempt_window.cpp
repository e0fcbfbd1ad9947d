#include "demo-service/attempt_window.h"

namespace demo {

namespace {
constexpr qsizetype kPruneFloor = 1024;
}

AttemptWindow::AttemptWindow(const Clock& clock, int limit, qint64 windowSeconds)
    : _clock(clock)
    , _limit(limit)
    , _windowSeconds(windowSeconds) {}

qint64 AttemptWindow::waitSeconds(const QString& key) const {
    const QList<qint64> times = _attempts.value(key);
    if (times.size() < _limit) {
        return 0;
    }
    // The oldest of the last `limit` attempts frees a place when it leaves the window.
    return std::max<qint64>(0, times.first() + _windowSeconds - _clock.now());
}

void AttemptWindow::record(const QString& key) {
    QList<qint64>& times = _attempts[key];
    times.append(_clock.now());
    if (times.size() > _limit) {
        times.removeFirst();
    }
    if (_attempts.size() > std::max(kPruneFloor, 2 * _sizeAfterPrune)) {
        prune();
    }
}

void AttemptWindow::prune() {
    const qint64 windowStart = _clock.now() - _windowSeconds;
    _attempts.removeIf([windowStart](const auto& entry) { return entry.value().last() <= windowStart; });
    _sizeAfterPrune = _attempts.size();
}

} // namespace demo
