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

// The full job-offer list's background.
[[nodiscard]] inline QColor jobListBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.92, 0.93, 0.93, 1.0);
}
// The rows of the job-offer lists.
inline constexpr double kJobRowFontSize = 12;
[[nodiscard]] inline QFont jobRowFont() {
    return ui::Font::systemFontOfSize(kJobRowFontSize);
}

[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor gray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor lightGray() {
    return ui::Color::lightGrayColor();
}
[[nodiscard]] inline QColor black() {
    return ui::Color::blackColor();
}
[[nodiscard]] inline QColor clear() {
    return ui::Color::clearColor();
}
[[nodiscard]] inline QFont font(double size) {
    return ui::Font::systemFontOfSize(size);
}
[[nodiscard]] inline QFont boldFont(double size) {
    return ui::Font::boldSystemFontOfSize(size);
}

// Behind the job detail, the QR card and the full job list.
[[nodiscard]] inline QColor detailBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.92, 0.93, 0.93, 1.0);
}
// Behind the merchant page.
[[nodiscard]] inline QColor merchantBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.92, 0.91, 1.0);
}
// "营业执照已认证" on the job detail.
[[nodiscard]] inline QColor licenceGreen() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.21, 0.45, 0.34, 1.0);
}
// The square before "推荐专题活动".
[[nodiscard]] inline QColor recommendBox() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.99, 0.57, 0.22, 1.0);
}
// The dark band under an activity's name.
[[nodiscard]] inline QColor nameBand() {
    return ui::Color::colorWithWhiteAlpha(0, 0.6);
}
// The goods bar over an activity item's picture, and its texts.
[[nodiscard]] inline QColor goodsBar() {
    return ui::Color::colorWithWhiteAlpha(0, 0.4);
}
[[nodiscard]] inline QColor goodsBarText() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.8, 0.8, 0.8, 1.0);
}

} // namespace MerchantsStyle
