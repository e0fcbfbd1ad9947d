#include "platform/ui/controls/keyboard.h"

#include "platform/foundation/notification_center.h"
#include "platform/foundation/settings.h"

namespace ui {

namespace {

constexpr int kDefaultScreenWidth = 320;
constexpr int kDefaultScreenHeight = 568;

bool& visibleState() {
    static bool visible = false;
    return visible;
}

} // namespace

bool Keyboard::isVisible() {
    return visibleState();
}

QRectF Keyboard::frame() {
    const auto& settings = foundation::Settings::shared();
    const double width = settings.integer(QStringLiteral("screen/width"), kDefaultScreenWidth);
    const double height = settings.integer(QStringLiteral("screen/height"), kDefaultScreenHeight);
    return {0, visibleState() ? height - kHeight : height, width, kHeight};
}

void Keyboard::setVisible(bool visible) {
    if (visible == visibleState()) {
        return;
    }
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.postNotificationName(visible ? kWillShowNotification : kWillHideNotification);
    visibleState() = visible;
    center.postNotificationName(visible ? kDidShowNotification : kDidHideNotification);
}

} // namespace ui
