#include "platform/ui/accessibility/accessibility.h"

#include <QByteArray>

namespace ui {

// Apart from the rest of accessibility, so the app executable can turn the bridge on before its
// launch image without linking the views.
void enableAccessibilityBridge() {
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
}

} // namespace ui
