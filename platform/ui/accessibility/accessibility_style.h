#pragma once

#include <QColor>

namespace ui {

// The look of what the accessibility layer draws itself, named once.
struct AccessibilityStyle {
    // The ring around the view that has the keyboard focus: blue, with a white line inside it that
    // parts it from an orange or dark view, so it shows on every background of the app.
    static constexpr double kFocusRingWidth = 2;
    static constexpr double kFocusRingHaloWidth = 1.5;
    [[nodiscard]] static QColor focusRingColor() { return {0, 122, 255}; }
    [[nodiscard]] static QColor focusRingHaloColor() { return {255, 255, 255}; }
};

} // namespace ui
