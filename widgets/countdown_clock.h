#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

// The time a countdown reads and the wake-ups it asks for. A countdown counts from a deadline on
// this clock, so a late wake-up (a busy event loop) still shows the right value. Tests hand in a
// clock they move by hand.
class CountdownClock {
public:
    // A pending wake-up; destroying it cancels the call.
    class Alarm {
    public:
        virtual ~Alarm() = default;
    };

    virtual ~CountdownClock() = default;

    // Milliseconds since a fixed point in the past; never goes back.
    [[nodiscard]] virtual qint64 nowMilliseconds() const = 0;
    // Calls `wake` once, on the main thread, when at least `delayMilliseconds` have passed.
    [[nodiscard]] virtual std::unique_ptr<Alarm> alarmAfter(qint64 delayMilliseconds,
                                                            std::function<void()> wake) = 0;

    // Steady time and the event loop's timers.
    [[nodiscard]] static std::shared_ptr<CountdownClock> systemClock();
};
