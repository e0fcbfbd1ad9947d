#pragma once

#include <QString>

namespace ui {

// The first `longest` characters of `text` followed by "…" when there is more, never cut inside a
// surrogate pair; `text` itself when it is no longer.
[[nodiscard]] QString textExcerpt(const QString& text, int longest);

} // namespace ui
