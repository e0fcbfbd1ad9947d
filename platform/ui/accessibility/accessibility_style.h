#pragma once

#include <QColor>

namespace ui {

// The look of what the accessibility layer draws itself, named once.
struct AccessibilityStyle {
    // The ring around the view that has the keyboard focus: a blue that shows on the app's orange,
    // white and grey alike.
    static constexpr double kFocusRingWidth = 2;
    [[nodiscard]] static QColor focusRingColor() { return {0, 122, 255}; }
};

} // namespace ui
