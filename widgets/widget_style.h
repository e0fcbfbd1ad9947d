#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the shared widgets, named once.
namespace WidgetStyle {

inline constexpr double kButtonTitleFontSize = 14;
inline constexpr double kCodeButtonTitleFontSize = 16;
inline constexpr double kPlaceholderFontSize = 14;
inline constexpr double kBarTitleFontSize = 14;
inline constexpr double kBarDetailFontSize = 12;
inline constexpr double kServiceNoteFontSize = 12;
// The settings rows and the message centre.
inline constexpr double kSettingTitleFontSize = 16;
inline constexpr double kSettingDetailFontSize = 14;
inline constexpr double kNoticeFontSize = 14;
inline constexpr double kNoticeTimeFontSize = 12;

[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
// The light-grey page background that shows between the settings rows.
[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
}
[[nodiscard]] inline QColor settingTitleGray() {
    return ui::Color::grayColor();
}
// The background of a disabled round-corner button.
[[nodiscard]] inline QColor disabledOrange() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.74, 0.36, 0.0, 1.0);
}
// The SMS-code button's background.
[[nodiscard]] inline QColor codeButtonGray() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.85, 0.85, 0.86, 1.0);
}
[[nodiscard]] inline QColor placeholderGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor detailGray() {
    return ui::Color::grayColor();
}
// The outline and tick of the plain check box.
[[nodiscard]] inline QColor checkBoxGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor strikeThroughGray() {
    return ui::Color::lightGrayColor();
}

[[nodiscard]] inline QFont systemFont(double size) {
    return ui::Font::systemFontOfSize(size);
}

} // namespace WidgetStyle
