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
// The goods list: its orange (segment tint, menu separators, right-column text), the start
// time's red and the menus' colours.
[[nodiscard]] inline QColor listOrange() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.99, 0.57, 0.22, 1.0);
}
[[nodiscard]] inline QColor red() {
    return ui::Color::redColor();
}
[[nodiscard]] inline QColor darkGray() {
    return ui::Color::darkGrayColor();
}
[[nodiscard]] inline QColor menuDim() {
    return ui::Color::blackColor();
}
inline constexpr double kMenuDimAlpha = 0.4;
[[nodiscard]] inline QColor menuRightBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.94, 0.94, 0.94, 1.0);
}
[[nodiscard]] inline QColor menuSelectedRow() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.99, 0.74, 0.53, 1.0);
}
inline constexpr double kMenuLeftFontSize = 16;
inline constexpr double kMenuRightFontSize = 14;
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor black() {
    return ui::Color::blackColor();
}
[[nodiscard]] inline QColor clear() {
    return ui::Color::clearColor();
}
[[nodiscard]] inline QColor noteGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor gray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor lightGray() {
    return ui::Color::lightGrayColor();
}
[[nodiscard]] inline QFont noteFont() {
    return ui::Font::systemFontOfSize(kNoteFontSize);
}
[[nodiscard]] inline QFont font(double size) {
    return ui::Font::systemFontOfSize(size);
}
[[nodiscard]] inline QFont boldFont(double size) {
    return ui::Font::boldSystemFontOfSize(size);
}

// The snatch button: grey until the start, orange from it on.
[[nodiscard]] inline QColor snatchWaitingNormal() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.84, 0.85, 0.84, 1.0);
}
[[nodiscard]] inline QColor snatchWaitingSelected() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.7, 0.7, 0.7, 1.0);
}
[[nodiscard]] inline QColor snatchRunningNormal() {
    return ui::Color::colorWithRedGreenBlueAlpha(1.0, 0.57, 0.19, 1.0);
}
[[nodiscard]] inline QColor snatchRunningSelected() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.92, 0.53, 0.19, 1.0);
}
// The dimmed backdrop of the snatch overlays and the success card's button.
[[nodiscard]] inline QColor backdrop() {
    return ui::Color::colorWithWhiteAlpha(0.0, 1.0);
}
inline constexpr double kBackdropAlpha = 0.7;
[[nodiscard]] inline QColor nextStepPink() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.89, 0.32, 0.5, 1.0);
}
// Lines between reviews, and the full review list's background.
[[nodiscard]] inline QColor reviewSeparator() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.94, 0.94, 1.0);
}
[[nodiscard]] inline QColor reviewListBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.94, 1.0);
}

} // namespace GoodsStyle
