#pragma once

#include "widgets/countdown_clock.h"

#include <map>
#include <memory>

// A clock that moves only when the test moves it. advance() is a punctual event loop: each alarm
// fires at its due time. stall() is a busy one: time passes and alarms wait until fireDue().
class FakeCountdownClock : public CountdownClock {
public:
    FakeCountdownClock();

    [[nodiscard]] qint64 nowMilliseconds() const override { return _state->now; }
    [[nodiscard]] std::unique_ptr<Alarm> alarmAfter(qint64 delayMilliseconds,
                                                    std::function<void()> wake) override;

    void advance(qint64 milliseconds);
    void stall(qint64 milliseconds) { _state->now += milliseconds; }
    // Fires, late, every alarm whose time has come.
    void fireDue() { advance(0); }
    [[nodiscard]] size_t pendingAlarms() const { return _state->alarms.size(); }

private:
    struct Pending {
        qint64 due;
        std::function<void()> wake;
    };
    struct State {
        qint64 now = 0;
        quint64 nextId = 0;
        std::map<quint64, Pending> alarms;
    };
    class FakeAlarm;

    std::shared_ptr<State> _state;
};
