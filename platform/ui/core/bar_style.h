#pragma once

#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// The look the navigation and tab bars share until a screen restyles them.
namespace ui::bar_style {

inline const QColor kDefaultBarTint(247, 247, 247);
inline const QColor kDefaultTint(0, 122, 255);
inline const QColor kUnselectedTitle(146, 146, 146);
inline const QColor kHairline(0, 0, 0, 77);

[[nodiscard]] inline QFont font(double size, bool bold = false) {
    return bold ? Font::boldSystemFontOfSize(size) : Font::systemFontOfSize(size);
}

} // namespace ui::bar_style
