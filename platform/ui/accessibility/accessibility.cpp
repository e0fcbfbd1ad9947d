#include "platform/ui/accessibility/accessibility.h"

#include "platform/ui/accessibility/accessible_factory.h"
#include "platform/ui/core/view.h"

#include <QAccessible>

namespace ui {

void enableAccessibilityBridge() {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

void installAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleInterfaceForObject);
        return true;
    }();
    Q_UNUSED(installed);
}

// QWidget's accessible name is the per-view storage: Qt announces its changes on the bus.
void setAccessibilityLabel(View* view, const QString& label) {
    view->setAccessibleName(label);
}

QString accessibilityLabel(const View* view) {
    return view->accessibleName();
}

} // namespace ui
