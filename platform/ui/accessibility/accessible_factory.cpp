#include "platform/ui/accessibility/accessible_factory.h"

#include "platform/ui/accessibility/control_accessibles.h"
#include "platform/ui/accessibility/list_accessibles.h"
#include "platform/ui/accessibility/text_input_accessible.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/text_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/switch.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace ui {

namespace {

// The editors inside text inputs answer as their input.
QAccessibleInterface* editorInterface(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* field = qobject_cast<TextField*>(parent); field && field->editor() == widget) {
            return new TextInputAccessible(widget, field);
        }
        if (auto* textView = qobject_cast<TextView*>(parent); textView && textView->editor() == widget) {
            return new TextInputAccessible(widget, textView);
        }
    }
    return nullptr;
}

QAccessibleInterface* viewInterface(View* view) {
    if (auto* field = qobject_cast<TextField*>(view)) {
        return new TextInputAccessible(field, field);
    }
    if (auto* textView = qobject_cast<TextView*>(view)) {
        return new TextInputAccessible(textView, textView);
    }
    if (auto* button = qobject_cast<Button*>(view)) {
        return new ButtonAccessible(button);
    }
    if (auto* label = qobject_cast<Label*>(view)) {
        return new LabelAccessible(label);
    }
    if (auto* imageView = qobject_cast<ImageView*>(view)) {
        return new ImageViewAccessible(imageView);
    }
    if (auto* control = qobject_cast<Switch*>(view)) {
        return new SwitchAccessible(control);
    }
    if (auto* control = qobject_cast<SegmentedControl*>(view)) {
        return new SegmentedControlAccessible(control);
    }
    if (auto* cell = qobject_cast<TableViewCell*>(view)) {
        return new TableViewCellAccessible(cell);
    }
    if (auto* tableView = qobject_cast<TableView*>(view)) {
        return new TableViewAccessible(tableView);
    }
    return new ViewAccessible(view, QAccessible::Client);
}

} // namespace

QAccessibleInterface* accessibleInterfaceForObject(const QString& /*className*/, QObject* object) {
    if (auto* view = qobject_cast<View*>(object)) {
        return viewInterface(view);
    }
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QPlainTextEdit*>(object)) {
        return editorInterface(static_cast<QWidget*>(object));
    }
    return nullptr;
}

} // namespace ui
