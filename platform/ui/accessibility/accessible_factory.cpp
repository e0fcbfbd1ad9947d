/*
 * Picks the accessibility interface Qt gets for each object. A view of the layer is tried against
 * a table of kinds, most specific first, and the first kind it casts to builds its interface; a
 * view of no listed kind becomes a plain client. A line edit or plain text edit answers only when
 * it is the editor of an enclosing text field or text view, so the bus sees the input instead of
 * the bare editor. Any other object gets nullptr, which leaves it to Qt's own interfaces. Each
 * call that answers builds a new interface, and the table order decides which of several matching
 * kinds wins.
 */
#include "platform/ui/accessibility/accessible_factory.h"

#include "platform/ui/accessibility/bar_accessibles.h"
#include "platform/ui/accessibility/control_accessibles.h"
#include "platform/ui/accessibility/dialog_accessibles.h"
#include "platform/ui/accessibility/list_accessibles.h"
#include "platform/ui/accessibility/text_input_accessible.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/core/bar_item_button.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/tab_bar.h"
#include "platform/ui/lists/action_sheet.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/switch.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <array>

namespace ui {

namespace {

// The editors inside text inputs answer as their input.
QAccessibleInterface* editorInterface(QWidget* widget) {
    // Walks every ancestor, not only the direct parent, since the editor may sit inside other
    // widgets of its input; the first ancestor whose editor() is this very widget wins.
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* field = qobject_cast<TextField*>(parent); field && field->editor() == widget) {
            return new TextInputAccessible(widget, field);
        }
        if (auto* textView = qobject_cast<TextView*>(parent); textView && textView->editor() == widget) {
            return new TextInputAccessible(widget, textView);
        }
    }
    // An editor that belongs to no text input gets nullptr, so Qt's own interface for it answers.
    return nullptr;
}

// Builds Accessible only when the view is of Kind; nullptr lets the next entry of the table try.
template <typename Kind, typename Accessible> QAccessibleInterface* interfaceOf(View* view) {
    auto* kind = qobject_cast<Kind*>(view);
    return kind ? new Accessible(kind) : nullptr;
}

// Most specific kinds first: a text field is a control, a table view a scroll view.
constexpr std::array kKinds = {
    &interfaceOf<TextField, TextInputAccessible>,
    &interfaceOf<TextView, TextInputAccessible>,
    &interfaceOf<Button, ButtonAccessible>,
    &interfaceOf<Label, LabelAccessible>,
    &interfaceOf<ImageView, ImageViewAccessible>,
    &interfaceOf<Switch, SwitchAccessible>,
    &interfaceOf<SegmentedControl, SegmentedControlAccessible>,
    &interfaceOf<Control, ControlAccessible>,
    &interfaceOf<TableViewCell, CellAccessible>,
    &interfaceOf<CollectionViewCell, CellAccessible>,
    &interfaceOf<TableView, ListAccessible>,
    &interfaceOf<CollectionView, ListAccessible>,
    &interfaceOf<NavigationBar, NavigationBarAccessible>,
    &interfaceOf<BarItemButton, BarItemButtonAccessible>,
    &interfaceOf<TabBar, TabBarAccessible>,
    &interfaceOf<AlertView, AlertViewAccessible>,
    &interfaceOf<ActionSheet, ActionSheetAccessible>,
    &interfaceOf<ProgressOverlay, ProgressOverlayAccessible>,
};

// Tries the kinds in table order: a TextField is also a Control, but its own entry comes first, so
// it gets TextInputAccessible, not ControlAccessible.
QAccessibleInterface* viewInterface(View* view) {
    for (const auto& kind : kKinds) {
        if (QAccessibleInterface* accessible = kind(view)) {
            return accessible;
        }
    }
    // A view of no listed kind is still exposed, as a plain client area.
    return new ViewAccessible(view, QAccessible::Client);
}

} // namespace

QAccessibleInterface* accessibleInterfaceForObject(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<View*>(object)) {
        return viewInterface(view);
    }
    // Both editor types are QWidgets, so the static_cast below holds.
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QPlainTextEdit*>(object)) {
        return editorInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace ui
