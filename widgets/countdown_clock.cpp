/*
 * Supplies the default clock: a steady elapsed timer started when the shared clock is first made,
 * and alarms backed by single-shot Qt timers. One instance is shared by every caller of
 * systemClock.
 */
#include "widgets/countdown_clock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace {

class SystemAlarm : public CountdownClock::Alarm {
public:
    SystemAlarm(qint64 delayMilliseconds, std::function<void()> wake) {
        // The context object ends the pending call when the alarm goes.
        QTimer::singleShot(std::chrono::milliseconds(delayMilliseconds), Qt::PreciseTimer, &_context,
                           std::move(wake));
    }

private:
    QObject _context;
};

class SystemCountdownClock : public CountdownClock {
public:
    SystemCountdownClock() { _elapsed.start(); }

    [[nodiscard]] qint64 nowMilliseconds() const override { return _elapsed.elapsed(); }
    [[nodiscard]] std::unique_ptr<Alarm> alarmAfter(qint64 delayMilliseconds,
                                                    std::function<void()> wake) override {
        // Negative delays are clamped to zero, so a deadline already passed fires as soon as the
        // event loop runs its timers.
        return std::make_unique<SystemAlarm>(qMax<qint64>(0, delayMilliseconds), std::move(wake));
    }

private:
    QElapsedTimer _elapsed;
};

} // namespace

std::shared_ptr<CountdownClock> CountdownClock::systemClock() {
    static const auto clock = std::make_shared<SystemCountdownClock>();
    return clock;
}
