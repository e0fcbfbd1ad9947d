#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the orders and personal-centre screens, named once.
namespace OrdersStyle {

inline constexpr double kNoteFontSize = 14;
inline constexpr double kNameFontSize = 17;
inline constexpr double kLoginButtonFontSize = 16;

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
[[nodiscard]] inline QFont nameFont() {
    return ui::Font::boldSystemFontOfSize(kNameFontSize);
}
[[nodiscard]] inline QFont loginButtonFont() {
    return ui::Font::systemFontOfSize(kLoginButtonFontSize);
}

} // namespace OrdersStyle
