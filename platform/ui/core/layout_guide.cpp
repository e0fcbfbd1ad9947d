/*
 * Stores a changed guide length and passes the change to the owning view's layout engine, if one
 * exists.
 */
#include "platform/ui/core/layout_guide.h"

#include "platform/ui/core/layout_engine.h"
#include "platform/ui/core/view.h"

namespace ui {

void LayoutGuide::setLength(double length) {
    if (length == _length) {
        return;
    }
    _length = length;
    if (LayoutEngine* engine = _owningView->existingEngine()) {
        engine->itemChanged(this);
    }
}

} // namespace ui
