#pragma once

#include <QString>

namespace foundation {

// One plain line on standard error, without level. Never pass secrets or coordinates.
void log(const QString& line);

} // namespace foundation
