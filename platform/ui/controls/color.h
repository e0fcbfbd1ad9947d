#pragma once

#include <QColor>

namespace ui {

// The platform's named colours and its ways of making one from components in 0..1.
class Color {
public:
    [[nodiscard]] static QColor colorWithRedGreenBlueAlpha(double red, double green, double blue,
                                                           double alpha);
    [[nodiscard]] static QColor colorWithWhiteAlpha(double white, double alpha);

    [[nodiscard]] static QColor orangeColor();    // (1, 0.5, 0)
    [[nodiscard]] static QColor grayColor();      // white 0.5
    [[nodiscard]] static QColor lightGrayColor(); // white 2/3
    [[nodiscard]] static QColor darkGrayColor();  // white 1/3
    [[nodiscard]] static QColor redColor();
    [[nodiscard]] static QColor whiteColor();
    [[nodiscard]] static QColor blackColor();
    [[nodiscard]] static QColor clearColor();
};

} // namespace ui
