#pragma once

#include <QString>
#include <functional>

namespace foundation {

// One plain line on standard error, without level. Never pass secrets or coordinates.
void log(const QString& line);

using LogSink = std::function<void(const QString& line)>;
// Sends the lines to `sink` instead (an empty sink restores standard error); returns the sink it
// replaces. Lets tests read what was logged.
LogSink setLogSink(LogSink sink);

} // namespace foundation
