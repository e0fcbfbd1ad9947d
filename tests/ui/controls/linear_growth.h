#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>

namespace testing_support {

// How much longer `work` takes on `longText`, sixteen times as long as `shortText`, than on sixteen
// copies of `shortText` one after the other: about 1 when the work is linear in the length, about
// 16 when it is quadratic. The lowest of several paired runs, so that a busy machine slowing one
// run does not count.
inline double sixteenfoldGrowth(const std::function<void(const QString&)>& work, const QString& shortText,
                                const QString& longText) {
    const auto milliseconds = [&work](const QString& text, int times) {
        QElapsedTimer timer;
        timer.start();
        for (int time = 0; time < times; ++time) {
            work(text);
        }
        return std::max(double(timer.nsecsElapsed()) / 1e6, 0.01);
    };
    double lowest = 1e9;
    for (int run = 0; run < 7; ++run) {
        const double sixteenShort = milliseconds(shortText, 16);
        lowest = std::min(lowest, milliseconds(longText, 1) / sixteenShort);
    }
    return lowest;
}

} // namespace testing_support
