/*
 * Inline helpers that name the font sizes and colours of the settings and message screens; each
 * call returns a fresh value from the platform colour and font functions.
 */
#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the settings screens and the message centre, named once.
namespace SettingsStyle {

inline constexpr double kTitleFontSize = 16;
inline constexpr double kDetailFontSize = 14;
inline constexpr double kNoticeFontSize = 14;
inline constexpr double kNoticeTimeFontSize = 12;

[[nodiscard]] inline QColor pageBackground() {
    // A light grey at 0.93 of each channel, fully opaque.
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
}
[[nodiscard]] inline QColor rowBackground() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor titleGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
// Always the system font; only the size varies.
[[nodiscard]] inline QFont font(double size) {
    return ui::Font::systemFontOfSize(size);
}

} // namespace SettingsStyle
