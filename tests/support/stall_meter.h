#pragma once

#include "tests/support/cpu_time.h"

#include <QCoreApplication>
#include <QObject>
#include <algorithm>

// The most CPU time the main thread spends on one event while the meter lives: from the delivery of
// an event (a timer, a reply, a posted call, a paint, in any loop, a nested one too) to the delivery
// of the next. The thread's own clock stands still while a busy machine keeps it waiting for a core,
// and a backlog of small events that such a wait lets pile up counts event by event, as it does on an
// idle machine; one long piece of work on the main thread, a decode or a layout, counts whole.
class StallMeter : public QObject {
public:
    StallMeter() { QCoreApplication::instance()->installEventFilter(this); }
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    [[nodiscard]] qint64 longestMilliseconds() const {
        return std::max(_longest, _sinceDelivery.nsecsElapsed()) / 1'000'000;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        _longest = std::max(_longest, _sinceDelivery.restartNsecs());
        return QObject::eventFilter(watched, event);
    }

private:
    cpu_time::Timer _sinceDelivery;
    qint64 _longest = 0;
};
