/*
 * Describes switches, segmented controls, lists and their cells to accessibility clients, building
 * on ViewAccessible and DrawnItemsAccessible. A switch reports itself as checkable, with its
 * checked state read from isOn, and takes its name from the label beside it. A segmented control
 * exposes each segment as a drawn item and places it by sharing the control's width in proportion
 * to the segment widths. A cell reads out its shown texts and reports selection from its table or
 * collection cell. Whether pressing a table row counts as a tap is decided by rowTakesTaps, which
 * asks the row's enclosing TableView.
 */
#include "platform/ui/accessibility/list_accessibles.h"

#include "platform/ui/accessibility/label_beside.h"
#include "platform/ui/lists/collection_view.h"
#include "platform/ui/lists/segmented_control.h"
#include "platform/ui/lists/switch.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {

namespace {

// Whether a tap selects the row: its table allows selection and lets the row highlight.
bool rowTakesTaps(const TableViewCell* row) {
    const TableView* table = nullptr;
    // The search climbs to the nearest enclosing TableView, however many views lie between the row
    // and the table.
    for (const QWidget* parent = row->parentWidget(); parent && !table; parent = parent->parentWidget()) {
        table = qobject_cast<const TableView*>(parent);
    }
    if (!table) {
        // A row outside any table is treated as taking taps.
        return true;
    }
    const std::optional<IndexPath> path = table->indexPathForCell(row);
    // When the table cannot map the row to an index path, the table-wide allowsSelection setting
    // decides.
    return path ? table->tapSelectsRow(*path) : table->allowsSelection();
}

} // namespace

SwitchAccessible::SwitchAccessible(Switch* control)
    : ViewAccessible(control, QAccessible::CheckBox) {}

QAccessible::State SwitchAccessible::state() const {
    QAccessible::State state = ViewAccessible::state();
    state.checkable = true;
    // The checked state is read from the switch each time the state is asked for, so it is never
    // cached.
    state.checked = static_cast<const Switch*>(widget())->isOn();
    return state;
}

QString SwitchAccessible::shownName() const {
    return labelBeside(widget());
}

QStringList SwitchAccessible::actionNames() const {
    return withToggleAction(ViewAccessible::actionNames());
}

void SwitchAccessible::doAction(const QString& actionName) {
    ViewAccessible::doAction(pressingFor(actionName));
}

SegmentedControlAccessible::SegmentedControlAccessible(SegmentedControl* control)
    : DrawnItemsAccessible(control, QAccessible::PageTabList, QAccessible::PageTab) {}

const SegmentedControl* SegmentedControlAccessible::control() const {
    return static_cast<const SegmentedControl*>(widget());
}

int SegmentedControlAccessible::itemCount() const {
    return control()->numberOfSegments();
}

QString SegmentedControlAccessible::itemName(int index) const {
    return control()->titleForSegmentAtIndex(index);
}

bool SegmentedControlAccessible::isItemSelected(int index) const {
    return control()->selectedSegmentIndex() == index;
}

// The control shares its width out among the segments in proportion to their widths.
QRectF SegmentedControlAccessible::itemRect(int index) const {
    // Example: natural width 200 and bounds width 300 give a scale of 1.5. With segments of 50,
    // 100 and 50, index 1 starts at left 75 and is 150 wide.
    const double natural = control()->intrinsicContentSize().width();
    // A zero natural width gives a scale of 0, which avoids a division by zero; every segment then
    // has zero width at x 0.
    const double scale = natural > 0 ? control()->bounds().width() / natural : 0;
    double left = 0;
    for (int before = 0; before < index; ++before) {
        left += control()->widthForSegmentAtIndex(before) * scale;
    }
    return {left, 0, control()->widthForSegmentAtIndex(index) * scale, control()->bounds().height()};
}

ListAccessible::ListAccessible(View* list)
    : ViewAccessible(list, QAccessible::List) {}

CellAccessible::CellAccessible(View* cell)
    : ViewAccessible(cell, QAccessible::ListItem) {}

QString CellAccessible::shownName() const {
    return shownTexts();
}

bool CellAccessible::reactsToTap() const {
    const auto* cell = qobject_cast<const View*>(widget());
    // A cell with user interaction disabled is never pressable, whatever its table allows.
    if (!cell || !cell->isUserInteractionEnabled()) {
        return false;
    }
    const auto* row = qobject_cast<const TableViewCell*>(cell);
    // Collection cells and other non-table views react to taps whenever they are interactive.
    return !row || rowTakesTaps(row);
}

QAccessible::Role CellAccessible::role() const {
    const QAccessible::Role told = ViewAccessible::role();
    // Only StaticText is remapped; every other role from the base class is kept.
    return told == QAccessible::StaticText ? QAccessible::ListItem : told;
}

QAccessible::State CellAccessible::state() const {
    QAccessible::State state = ViewAccessible::state();
    state.selectable = isPressable();
    if (const auto* row = qobject_cast<const TableViewCell*>(widget())) {
        // Only table and collection cells set selected; any other view keeps the base class's
        // value.
        state.selected = row->isSelected();
    } else if (const auto* item = qobject_cast<const CollectionViewCell*>(widget())) {
        state.selected = item->isSelected();
    }
    return state;
}

} // namespace ui
