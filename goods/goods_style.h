#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the goods screens, named once.
namespace GoodsStyle {

inline constexpr double kNoteFontSize = 14;

// The light-grey page background.
[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
}
// The follow calendar: its table's background and its text sizes.
[[nodiscard]] inline QColor calendarBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.92, 0.91, 1.0);
}
inline constexpr double kCalendarTitleFontSize = 16;
inline constexpr double kCalendarRowFontSize = 12;
[[nodiscard]] inline QFont calendarFont(double size) {
    return ui::Font::systemFontOfSize(size);
}
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor noteGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QFont noteFont() {
    return ui::Font::systemFontOfSize(kNoteFontSize);
}

} // namespace GoodsStyle
