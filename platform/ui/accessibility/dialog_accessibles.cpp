/*
 * Accessibility interfaces for alerts, action sheets and the progress overlay. Each reads its
 * name, description or busy state from the view it wraps at the time it is asked.
 */
#include "platform/ui/accessibility/dialog_accessibles.h"

#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/lists/action_sheet.h"

namespace ui {

AlertViewAccessible::AlertViewAccessible(AlertView* alert)
    : ViewAccessible(alert, QAccessible::AlertMessage) {}

QString AlertViewAccessible::shownName() const {
    const auto* alert = static_cast<const AlertView*>(widget());
    // An alert with only a message is named by it: an empty title and the message "Saved" give the
    // name "Saved", and the description says the same.
    return alert->title().isEmpty() ? alert->message() : alert->title();
}

QString AlertViewAccessible::text(QAccessible::Text type) const {
    // Only the description differs from the base; every other text type is the base's.
    if (type == QAccessible::Description) {
        return static_cast<const AlertView*>(widget())->message();
    }
    return ViewAccessible::text(type);
}

ActionSheetAccessible::ActionSheetAccessible(ActionSheet* sheet)
    : ViewAccessible(sheet, QAccessible::Dialog) {}

QString ActionSheetAccessible::shownName() const {
    return static_cast<const ActionSheet*>(widget())->title();
}

ProgressOverlayAccessible::ProgressOverlayAccessible(ProgressOverlay* overlay)
    : ViewAccessible(overlay, QAccessible::ProgressBar) {}

QAccessible::State ProgressOverlayAccessible::state() const {
    QAccessible::State state = ViewAccessible::state();
    // Busy for as long as the overlay is not hiding.
    state.busy = !static_cast<const ProgressOverlay*>(widget())->isHiding();
    return state;
}

} // namespace ui
