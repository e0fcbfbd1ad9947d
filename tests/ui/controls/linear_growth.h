#pragma once

#include "tests/support/cpu_time.h"

#include <QString>
#include <algorithm>
#include <functional>

namespace testing_support {

// Milliseconds of the thread's CPU time that `times` runs of `work` on `text` take, one after the other.
inline double milliseconds(const std::function<void(const QString&)>& work, const QString& text,
                           int times = 1) {
    const cpu_time::Timer timer;
    for (int time = 0; time < times; ++time) {
        work(text);
    }
    return std::max(double(timer.nsecsElapsed()) / 1e6, 0.01);
}

// How much longer `work` takes on `longText`, sixteen times as long as `shortText`, than on sixteen
// copies of `shortText` one after the other: about 1 when the work is linear in the length, about
// 16 when it is quadratic. The lowest of several paired runs, so that a busy machine slowing one
// run does not count.
inline double sixteenfoldGrowth(const std::function<void(const QString&)>& work, const QString& shortText,
                                const QString& longText) {
    double lowest = 1e9;
    for (int run = 0; run < 7; ++run) {
        const double sixteenShort = milliseconds(work, shortText, 16);
        lowest = std::min(lowest, milliseconds(work, longText) / sixteenShort);
    }
    return lowest;
}

// How much longer `work` takes on `longText` than on `shortText`: about 1 when the work is bounded
// whatever the length, about the ratio of the lengths when it grows with it. The lowest of several
// paired runs.
inline double slowdown(const std::function<void(const QString&)>& work, const QString& shortText,
                       const QString& longText) {
    double lowest = 1e9;
    for (int run = 0; run < 5; ++run) {
        const double shortRun = milliseconds(work, shortText);
        lowest = std::min(lowest, milliseconds(work, longText) / shortRun);
    }
    return lowest;
}

} // namespace testing_support
