/*
 * Shows a new LaunchScreen and starts one single-shot timer for the hold. The screen lives in
 * _screen until close(), and a second start() would replace it.
 */
#include "app/launch_hold.h"

#include "app/first_frame.h"
#include "app/startup_trace.h"
#include "platform/foundation/settings.h"

#include <QTimer>

namespace {

constexpr double kDefaultHoldSeconds = 3;

} // namespace

LaunchHold::LaunchHold() = default;

LaunchHold::~LaunchHold() = default;

void LaunchHold::start(std::function<void()> shown, std::function<void()> ended) {
    _screen = std::make_unique<LaunchScreen>();
    // Event filters run last installed first: the mark goes out before `shown` starts its work.
    if (shown) {
        afterFirstFrame(_screen.get(), std::move(shown));
    }
    startup_trace::markFirstFrame(_screen.get(), QStringLiteral("launch-image-drawn"));
    _screen->show();
    // The value comes from settings, with 3 seconds as the default. For example, 1.5 gives a 1500
    // ms timer, and a negative value is clamped to 0, so the timer fires on the next turn.
    const double hold =
        foundation::Settings::shared().real(QStringLiteral("launch/hold_seconds"), kDefaultHoldSeconds);
    // The timer's context is this hold, so `ended` is dropped if the LaunchHold is destroyed
    // before the hold is over.
    QTimer::singleShot(std::max(0, int(hold * 1000)), this, [this, ended = std::move(ended)] {
        startup_trace::mark(QStringLiteral("hold-ended"));
        ended();
    });
}

void LaunchHold::close() {
    _screen.reset();
}
