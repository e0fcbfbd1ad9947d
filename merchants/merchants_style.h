#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the merchant and discovery screens, named once.
namespace MerchantsStyle {

inline constexpr double kNoteFontSize = 14;

[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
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

} // namespace MerchantsStyle
