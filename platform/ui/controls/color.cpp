/*
 * Builds every named colour from components in 0..1 through colorWithRedGreenBlueAlpha, which
 * narrows them to float for QColor::fromRgbF. Greys use equal red, green and blue.
 */
#include "platform/ui/controls/color.h"

namespace ui {

QColor Color::colorWithRedGreenBlueAlpha(double red, double green, double blue, double alpha) {
    return QColor::fromRgbF(float(red), float(green), float(blue), float(alpha));
}

QColor Color::colorWithWhiteAlpha(double white, double alpha) {
    return colorWithRedGreenBlueAlpha(white, white, white, alpha);
}

QColor Color::orangeColor() {
    return colorWithRedGreenBlueAlpha(1, 0.5, 0, 1);
}
QColor Color::grayColor() {
    return colorWithWhiteAlpha(0.5, 1);
}
QColor Color::lightGrayColor() {
    return colorWithWhiteAlpha(2.0 / 3.0, 1);
}
QColor Color::darkGrayColor() {
    return colorWithWhiteAlpha(1.0 / 3.0, 1);
}
QColor Color::redColor() {
    return colorWithRedGreenBlueAlpha(1, 0, 0, 1);
}
QColor Color::whiteColor() {
    return colorWithWhiteAlpha(1, 1);
}
QColor Color::blackColor() {
    return colorWithWhiteAlpha(0, 1);
}
QColor Color::clearColor() {
    // Clear is transparent black: every component is 0, alpha included.
    return colorWithWhiteAlpha(0, 0);
}

} // namespace ui
