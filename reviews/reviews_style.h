/*
 * Gives the reviews' views their font sizes, colours and fonts. Each colour and font is a thin
 * inline wrapper over the platform's Color and Font factories, so every view takes them from one
 * place.
 */
#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the reviews' views, named once.
namespace ReviewsStyle {

// Sizes passed to boldSystemFont or systemFont.
inline constexpr double kGradeTitleFontSize = 14;
inline constexpr double kGradeBarFontSize = 16;
inline constexpr double kMoreTitleFontSize = 14;
inline constexpr double kCategoryFontSize = 16;
inline constexpr double kWaitingTitleFontSize = 14;
// Shared by the pending row's date, status and button title.
inline constexpr double kListSmallFontSize = 12;
inline constexpr double kAlreadyTitleFontSize = 16;
inline constexpr double kShopFontSize = 14;
inline constexpr double kProfileFontSize = 16;
inline constexpr double kOldMoneyFontSize = 12;
inline constexpr double kCommentFontSize = 12;
inline constexpr double kUploadFontSize = 14;
inline constexpr double kBarButtonFontSize = 12;

[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor gray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
// Behind the editor's blocks and its text; the lines of the review lists.
[[nodiscard]] inline QColor lineGray() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.94, 0.94, 1);
}
[[nodiscard]] inline QColor uploadCardBackground() {
    // Black at 60% opacity.
    return ui::Color::colorWithWhiteAlpha(0, 0.6);
}
[[nodiscard]] inline QColor red() {
    return ui::Color::redColor();
}
[[nodiscard]] inline QColor clear() {
    return ui::Color::clearColor();
}
// Behind the review lists.
[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1);
}
// A bold system font of the given size.
[[nodiscard]] inline QFont boldSystemFont(double size) {
    return ui::Font::boldSystemFontOfSize(size);
}
[[nodiscard]] inline QFont systemFont(double size) {
    return ui::Font::systemFontOfSize(size);
}

} // namespace ReviewsStyle
