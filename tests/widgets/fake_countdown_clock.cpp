/*
 * Pending alarms live in a State map keyed by a rising id, and each FakeAlarm reaches that map
 * only through a weak_ptr. Destroying an alarm therefore cancels it while the clock lives, and
 * does nothing once the clock is gone.
 */
#include "tests/widgets/fake_countdown_clock.h"

#include <algorithm>

class FakeCountdownClock::FakeAlarm : public CountdownClock::Alarm {
public:
    FakeAlarm(std::weak_ptr<State> state, quint64 id)
        : _state(std::move(state))
        , _id(id) {}
    ~FakeAlarm() override {
        if (const auto state = _state.lock()) {
            state->alarms.erase(_id);
        }
    }

private:
    std::weak_ptr<State> _state;
    quint64 _id;
};

FakeCountdownClock::FakeCountdownClock()
    : _state(std::make_shared<State>()) {}

std::unique_ptr<CountdownClock::Alarm> FakeCountdownClock::alarmAfter(qint64 delayMilliseconds,
                                                                      std::function<void()> wake) {
    const quint64 id = _state->nextId++;
    _state->alarms.emplace(id,
                           Pending{_state->now + std::max<qint64>(0, delayMilliseconds), std::move(wake)});
    return std::make_unique<FakeAlarm>(_state, id);
}

void FakeCountdownClock::advance(qint64 milliseconds) {
    const qint64 target = _state->now + milliseconds;
    for (;;) {
        const auto next =
            std::min_element(_state->alarms.begin(), _state->alarms.end(),
                             [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
        // Among equal due times, min_element keeps the first in map order, the lowest id, so
        // alarms set earlier fire first.
        if (next == _state->alarms.end() || next->second.due > target) {
            break;
        }
        _state->now = std::max(_state->now, next->second.due);
        const std::function<void()> wake = std::move(next->second.wake);
        // The alarm is erased and its wake moved out before the call, so wake may add or cancel
        // alarms. The search restarts after each call, so an alarm that wake adds within the
        // target also fires.
        _state->alarms.erase(next);
        wake();
    }
    _state->now = std::max(_state->now, target);
}
