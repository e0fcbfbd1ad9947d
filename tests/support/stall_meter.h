#pragma once

#include "tests/support/cpu_time.h"

#include <QTimer>
#include <algorithm>

// The most CPU time the main thread spends in one turn of its event loop while the meter lives: the
// work done between two ticks of a precise timer, which any loop turning on the thread (a nested one
// too) comes round to. A tick that a busy machine delays adds nothing, since the thread's own clock
// stands still while it waits for a core.
class StallMeter {
public:
    StallMeter() {
        _tick.setInterval(5);
        _tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_tick, &QTimer::timeout,
                         [this] { _longest = std::max(_longest, _turn.restartNsecs()); });
        _tick.start();
    }
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    [[nodiscard]] qint64 longestMilliseconds() const {
        return std::max(_longest, _turn.nsecsElapsed()) / 1'000'000;
    }

private:
    QTimer _tick;
    cpu_time::Timer _turn;
    qint64 _longest = 0;
};
