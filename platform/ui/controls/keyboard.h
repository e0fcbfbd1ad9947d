#pragma once

#include <QRectF>
#include <QString>

namespace ui {

// The on-screen keyboard, as the screens see it. On the desktop there is none: the real keyboard
// types. It counts as shown while a text field or text view is being edited, with a frame 216 points
// high along the bottom of the screen, and its changes are posted on the default notification centre.
class Keyboard {
public:
    static constexpr double kHeight = 216;
    static inline const QString kWillShowNotification = QStringLiteral("KeyboardWillShowNotification");
    static inline const QString kDidShowNotification = QStringLiteral("KeyboardDidShowNotification");
    static inline const QString kWillHideNotification = QStringLiteral("KeyboardWillHideNotification");
    static inline const QString kDidHideNotification = QStringLiteral("KeyboardDidHideNotification");

    [[nodiscard]] static bool isVisible();
    // In the window's coordinates; below the screen while hidden.
    [[nodiscard]] static QRectF frame();

    // Posts will/did show or will/did hide when the state changes.
    static void setVisible(bool visible);
};

} // namespace ui
