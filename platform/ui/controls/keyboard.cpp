/*
 * Keeps whether the on-screen keyboard counts as shown in one process-wide flag, derives its frame
 * from the main screen, and posts a notification on each side of every change.
 */
#include "platform/ui/controls/keyboard.h"

#include "platform/foundation/notification_center.h"
#include "platform/ui/core/screen.h"

namespace ui {

namespace {

bool& visibleState() {
    static bool visible = false;
    return visible;
}

} // namespace

bool Keyboard::isVisible() {
    return visibleState();
}

QRectF Keyboard::frame() {
    const QRectF screen = Screen::mainScreen().bounds();
    return {0, visibleState() ? screen.height() - kHeight : screen.height(), screen.width(), kHeight};
}

void Keyboard::setVisible(bool visible) {
    if (visible == visibleState()) {
        return;
    }
    auto& center = foundation::NotificationCenter::defaultCenter();
    // Will is posted before the flag flips and did after, so will-observers still see the old
    // frame.
    center.postNotificationName(visible ? kWillShowNotification : kWillHideNotification);
    visibleState() = visible;
    center.postNotificationName(visible ? kDidShowNotification : kDidHideNotification);
}

} // namespace ui
