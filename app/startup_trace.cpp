/*
 * Writes timestamps for named start-up steps to standard error when tracing is on, and can end the
 * process at a chosen step.
 */
#include "app/startup_trace.h"

#include "app/first_frame.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace startup_trace {

bool enabled() {
    // The value is read once and cached; only the value 1 turns tracing on.
    static const bool on = qEnvironmentVariableIntValue("QUELLARY_STARTUP_TRACE") == 1;
    return on;
}

void mark(const QString& name) {
    if (!enabled()) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup-trace %s %.3f\n", qPrintable(name),
                 std::chrono::duration<double, std::milli>(now).count());
    // The line is flushed at once so it is written even when _Exit follows.
    std::fflush(stderr);
    // Instruction counts stop at a mark: the process ends there, before any later work.
    if (qEnvironmentVariable("QUELLARY_STARTUP_TRACE_EXIT") == name) {
        // _Exit skips destructors and atexit handlers, so nothing after the mark runs.
        std::_Exit(0);
    }
}

void markFirstFrame(QWidget* widget, const QString& name) {
    if (enabled()) {
        // The name is captured by value, since the mark runs later, after the first paint.
        afterFirstFrame(widget, [name] { mark(name); });
    }
}

} // namespace startup_trace
