/*
 * Marks a control with a dynamic Qt property, then looks through a window's descendant controls
 * for a marked one that is visible, enabled and not covered.
 */
#include "platform/ui/accessibility/escape_control.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/controls/control.h"

#include <QVariant>

namespace ui {

namespace {
constexpr auto kPressedByEscapeProperty = "pressedByEscape";
} // namespace

void setPressedByEscape(Control* control) {
    control->setProperty(kPressedByEscapeProperty, true);
}

Control* shownEscapeControl(const QWidget* window) {
    for (Control* control : window->findChildren<Control*>()) {
        // An unmarked control has no such property, so it reads as false; if several qualify, the
        // first in findChildren order wins.
        if (control->property(kPressedByEscapeProperty).toBool() && control->isVisible() &&
            control->isEnabled() && !isCovered(control)) {
            return control;
        }
    }
    return nullptr;
}

} // namespace ui
