#pragma once

#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"

#include <QColor>
#include <QFont>

// Colours and fonts of the reviews' views, named once.
namespace ReviewsStyle {

inline constexpr double kGradeTitleFontSize = 14;
inline constexpr double kGradeBarFontSize = 16;
inline constexpr double kMoreTitleFontSize = 14;

[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
[[nodiscard]] inline QColor gray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QFont systemFont(double size) {
    return ui::Font::systemFontOfSize(size);
}

} // namespace ReviewsStyle
