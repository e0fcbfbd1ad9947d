#pragma once

#include <QString>

class QWidget;

// Start-up timestamps for the start-up benchmark. With QUELLARY_STARTUP_TRACE=1 in the environment
// each mark writes "startup-trace NAME MILLISECONDS" to standard error, the milliseconds since
// 1970 to the microsecond; otherwise marks do nothing. With QUELLARY_STARTUP_TRACE_EXIT=NAME as
// well, the process ends as soon as it has marked NAME.
namespace startup_trace {

[[nodiscard]] bool enabled();
void mark(const QString& name);
// Marks NAME once the widget's first frame has been painted.
void markFirstFrame(QWidget* widget, const QString& name);

} // namespace startup_trace
