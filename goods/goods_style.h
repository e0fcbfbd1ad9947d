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
