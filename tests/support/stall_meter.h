#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// The longest the main thread stays away from its event loop while the meter lives.
class StallMeter {
public:
    StallMeter() {
        _tick.setInterval(5);
        _tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_tick, &QTimer::timeout,
                         [this] { _longest = std::max(_longest, _clock.restart()); });
        _clock.start();
        _tick.start();
    }
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    [[nodiscard]] qint64 longestMilliseconds() const { return std::max(_longest, _clock.elapsed()); }

private:
    QTimer _tick;
    QElapsedTimer _clock;
    qint64 _longest = 0;
};
