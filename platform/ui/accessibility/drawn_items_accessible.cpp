/*
 * Exposes the items a view draws itself as child interfaces. DrawnItemsAccessible asks subclasses
 * for the count, names, selection and rects, and makes one DrawnItemAccessible per index,
 * registered with Qt and kept by id. Each item reads everything back from its owner by index, so
 * items past a shrunken count answer as invalid. Pressing an item sends a tap to the center of its
 * rect.
 */
#include "platform/ui/accessibility/drawn_items_accessible.h"

#include "platform/ui/accessibility/drawn_item_keys.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/core/view.h"

#include <QWidget>

namespace ui {

DrawnItemsAccessible::DrawnItemsAccessible(QWidget* widget, QAccessible::Role role,
                                           QAccessible::Role itemRole)
    : ViewAccessible(widget, role)
    , _itemRole(itemRole) {}

// The owner registered the items, so it removes them from Qt's registry when it goes.
DrawnItemsAccessible::~DrawnItemsAccessible() {
    for (const QAccessible::Id id : _items) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

// Item interfaces are made as the count grows and kept; those past the count answer as invalid.
QList<QAccessibleInterface*> DrawnItemsAccessible::drawnItems() const {
    const int count = itemCount();
    auto* self = const_cast<DrawnItemsAccessible*>(this);
    // The list only grows: items are never dropped when the count falls, so their ids stay the
    // same for the bus.
    while (int(_items.size()) < count) {
        _items.push_back(QAccessible::registerAccessibleInterface(
            new DrawnItemAccessible(self, int(_items.size()), _itemRole)));
    }
    QList<QAccessibleInterface*> items;
    for (int index = 0; index < count; ++index) {
        // Only the first count items are listed; kept items past the count are left out.
        items << QAccessible::accessibleInterface(_items[index]);
    }
    return items;
}

void DrawnItemsAccessible::pressItem(int index) {
    // Taps the center of the item's rect, in the view's coordinates, as a touch there would.
    deliverTap(widget(), itemRect(index).center());
}

QAccessibleInterface* DrawnItemsAccessible::item(int index) const {
    // value() gives nullptr for an index outside the list.
    return drawnItems().value(index);
}

DrawnItemAccessible::DrawnItemAccessible(DrawnItemsAccessible* owner, int index, QAccessible::Role role)
    : _owner(owner)
    , _index(index)
    , _role(role) {}

bool DrawnItemAccessible::isValid() const {
    // Invalid once the owner is, or once the count drops to this index or below.
    return _owner->isValid() && _index < _owner->itemCount();
}

QString DrawnItemAccessible::text(QAccessible::Text type) const {
    return type == QAccessible::Name && isValid() ? _owner->itemName(_index) : QString();
}

QRect DrawnItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect inView = _owner->itemRect(_index).toAlignedRect();
    // Maps the item's rect from the view's coordinates to the screen's, which is what rect()
    // reports.
    return {static_cast<QWidget*>(_owner->object())->mapToGlobal(inView.topLeft()), inView.size()};
}

QAccessible::State DrawnItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const QAccessible::State ownerState = _owner->state();
    // Visibility and enablement come from the owner; an item has none of its own.
    state.invisible = ownerState.invisible;
    state.disabled = ownerState.disabled;
    state.selectable = true;
    state.selected = _owner->isItemSelected(_index);
    // The item the keyboard is on has the focus while its view has it.
    state.focusable = true;
    state.focused = keyboardItem(static_cast<const View*>(_owner->object())) == _index;
    return state;
}

void* DrawnItemAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Only the action interface is offered; every other type gets nullptr.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
}

QStringList DrawnItemAccessible::actionNames() const {
    // Press is offered only while the item is valid and its view is enabled.
    return isValid() && static_cast<QWidget*>(_owner->object())->isEnabled() ? QStringList{pressAction()}
                                                                             : QStringList{};
}

void DrawnItemAccessible::doAction(const QString& actionName) {
    // Checks actionNames() again, so a press asked for on a disabled view or a vanished item does
    // nothing.
    if (actionName == pressAction() && actionNames().contains(actionName)) {
        _owner->pressItem(_index);
    }
}

} // namespace ui
