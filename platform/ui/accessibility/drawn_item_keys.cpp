/*
 * Tracks the keyboard item of a view that draws items in a dynamic property on the view itself. It
 * works through the view's DrawnItemsAccessible to read the items, move the focus ring onto one
 * and press it. enterKeyboardItems() sets the property; a view never entered reads as item 0 when
 * moving or pressing.
 */
#include "platform/ui/accessibility/drawn_item_keys.h"

#include "platform/ui/accessibility/drawn_items_accessible.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/core/view.h"

#include <QAccessible>
#include <algorithm>

namespace ui {

namespace {

// Kept on each view, so every view has its own item and no separate table has to follow the views'
// lifetimes.
constexpr auto kKeyboardItemProperty = "keyboardItem";

DrawnItemsAccessible* drawnItemsOf(const View* view) {
    // Asks Qt for the view's interface; only a DrawnItemsAccessible with at least one item counts,
    // so a view with no items draws no keyboard items.
    auto* items =
        dynamic_cast<DrawnItemsAccessible*>(QAccessible::queryAccessibleInterface(const_cast<View*>(view)));
    return items && items->itemCount() > 0 ? items : nullptr;
}

void putKeyboardOn(View* view, DrawnItemsAccessible* items, int index) {
    view->setProperty(kKeyboardItemProperty, index);
    FocusRing::showOn(view, items->itemRect(index));
    // The bus hears the item take the focus only while the view has the focus; otherwise only the
    // property and the ring move.
    if (view->hasFocus()) {
        QAccessibleEvent focus(items->item(index), QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace

bool drawsKeyboardItems(const View* view) {
    return drawnItemsOf(view) != nullptr;
}

void enterKeyboardItems(View* view) {
    DrawnItemsAccessible* items = drawnItemsOf(view);
    if (!items) {
        return;
    }
    int selected = 0;
    // Finds the first selected item: with items 0 to 3 and item 2 selected this stops at 2; with
    // none selected it reaches 4 and falls back to 0.
    while (selected < items->itemCount() && !items->isItemSelected(selected)) {
        ++selected;
    }
    putKeyboardOn(view, items, selected < items->itemCount() ? selected : 0);
}

bool moveKeyboardItem(View* view, int step) {
    DrawnItemsAccessible* items = drawnItemsOf(view);
    if (!items) {
        return false;
    }
    const int current = view->property(kKeyboardItemProperty).toInt();
    // Clamped to the items: on item 0 of 3, a step of -1 clamps to 0, which equals the current
    // item, so nothing moves and the answer is false.
    const int next = std::clamp(current + step, 0, items->itemCount() - 1);
    if (next == current) {
        return false;
    }
    putKeyboardOn(view, items, next);
    return true;
}

int keyboardItem(const View* view) {
    const QVariant item = view->property(kKeyboardItemProperty);
    // -1 both when the view lacks the focus and when the keyboard never entered it.
    return view->hasFocus() && item.isValid() ? item.toInt() : -1;
}

void pressKeyboardItem(View* view) {
    if (DrawnItemsAccessible* items = drawnItemsOf(view)) {
        // Clamped again because the count may have shrunk since the last move: item 4 of a bar
        // that now holds 3 items presses item 2.
        const int current =
            std::clamp(view->property(kKeyboardItemProperty).toInt(), 0, items->itemCount() - 1);
        items->pressItem(current);
    }
}

} // namespace ui
