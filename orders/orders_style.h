/*
 * Keeps the colours, fonts and font sizes of the order and personal-centre screens in one place,
 * as inline functions and constants grouped by the screens that use them. Colours come from the
 * platform's named colours or from red, green, blue and alpha fractions between 0 and 1. Every
 * font is the system font; only nameFont is bold.
 */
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

// Each component is a fraction of 1, so 0.93 is about 237 of 255, a light gray.
[[nodiscard]] inline QColor pageBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.93, 0.93, 0.93, 1.0);
}
[[nodiscard]] inline QColor orange() {
    return ui::Color::orangeColor();
}
[[nodiscard]] inline QColor white() {
    return ui::Color::whiteColor();
}
// noteGray and gray both return the platform gray, so changing one leaves the other's users
// untouched.
[[nodiscard]] inline QColor noteGray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor gray() {
    return ui::Color::grayColor();
}
[[nodiscard]] inline QColor black() {
    return ui::Color::blackColor();
}
// Turns a point size, such as one of the size constants here, into the regular system font.
[[nodiscard]] inline QFont font(double size) {
    return ui::Font::systemFontOfSize(size);
}

// Order detail and list.
inline constexpr double kDetailTitleFontSize = 12;
inline constexpr double kDetailOldPriceFontSize = 14;
inline constexpr double kPriceFontSize = 16;
inline constexpr double kRowFontSize = 14;
inline constexpr double kListOldPriceFontSize = 12;
// About 240, 240 and 245 of 255: gray with slightly more blue.
[[nodiscard]] inline QColor cellBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.94, 0.94, 0.96, 1.0);
}
[[nodiscard]] inline QColor listHeaderBackground() {
    // Near white with blue lowered to 0.90, which tints it pale yellow.
    return ui::Color::colorWithRedGreenBlueAlpha(0.99, 0.99, 0.90, 1.0);
}

// Order confirmation.
inline constexpr double kConfirmPriceFontSize = 12;
[[nodiscard]] inline QColor confirmBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.94, 0.94, 0.95, 1.0);
}

// The payment-password pad.
inline constexpr double kPadTitleFontSize = 18;
inline constexpr double kPadDetailFontSize = 12;
inline constexpr double kPadButtonFontSize = 14;
[[nodiscard]] inline QColor padLineGray() {
    // Written as bytes over 255.0 so the division is done in floating point; 215 / 255 on its own
    // would be integer division and give 0.
    return ui::Color::colorWithRedGreenBlueAlpha(215 / 255.0, 215 / 255.0, 215 / 255.0, 1.0);
}
[[nodiscard]] inline QColor padDot() {
    // Same byte form: 238, 77 and 94 of 255, with red the strongest component.
    return ui::Color::colorWithRedGreenBlueAlpha(238 / 255.0, 77 / 255.0, 94 / 255.0, 1.0);
}

// Shopping cart, cart checkout and the order row views.
inline constexpr double kSmallFontSize = 12;
inline constexpr double kRuleFontSize = 13;
inline constexpr double kFilterTitleFontSize = 16;
[[nodiscard]] inline QColor lightGray() {
    return ui::Color::lightGrayColor();
}
[[nodiscard]] inline QColor clear() {
    return ui::Color::clearColor();
}

// Personal centre: the Me tab, wallet, gifts and addresses.
[[nodiscard]] inline QColor meHeaderOrange() {
    // 0.99, 0.57 and 0.22 are about 252, 145 and 56 of 255.
    return ui::Color::colorWithRedGreenBlueAlpha(0.99, 0.57, 0.22, 1.0);
}
[[nodiscard]] inline QColor red() {
    return ui::Color::redColor();
}
[[nodiscard]] inline QColor giftBackground() {
    return ui::Color::colorWithRedGreenBlueAlpha(0.92, 0.93, 0.93, 1.0);
}
[[nodiscard]] inline QColor expiredOverlay() {
    // White level 0 is black, so this is black at 40 percent opacity.
    return ui::Color::colorWithWhiteAlpha(0, 0.4);
}
[[nodiscard]] inline QFont menuRowFont() {
    // The 17 is a literal rather than kNameFontSize, so changing that constant leaves this font
    // alone.
    return ui::Font::systemFontOfSize(17);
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
