#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the app shell's screens and bars, named once.
namespace AppStyle {

inline constexpr double kPushTitleFontSize = 14;

[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor lightGray() {
    return ui::Color::lightGrayColor();
}
// The welcome pages' dots other than the current one.
[[nodiscard]] inline QColor pageIndicator() {
    return ui::Color::colorWithWhiteAlpha(0.8, 1.0);
}
[[nodiscard]] inline QFont pushTitleFont() {
    return ui::Font::systemFontOfSize(kPushTitleFontSize);
}

} // namespace AppStyle
