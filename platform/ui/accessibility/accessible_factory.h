#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace ui {

// The interface of a view of the layer (or of the editor inside a text input), or nullptr for
// anything else, which Qt's own widgets then answer. Qt asks once per class of the object's
// hierarchy, most derived first; the answer does not depend on which.
[[nodiscard]] QAccessibleInterface* accessibleInterfaceForObject(const QString& className, QObject* object);

} // namespace ui
