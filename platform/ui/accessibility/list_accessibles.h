#pragma once

#include "platform/ui/accessibility/drawn_items_accessible.h"

namespace ui {

class SegmentedControl;
class Switch;
class View;

// A switch is a check box named by the label beside it: checked while on; toggling it is a tap.
class SwitchAccessible : public ViewAccessible {
public:
    explicit SwitchAccessible(Switch* control);

    [[nodiscard]] QAccessible::State state() const override;
    [[nodiscard]] QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

protected:
    [[nodiscard]] QString shownName() const override;
    [[nodiscard]] bool reactsToTap() const override { return true; }
};

// A segmented control is a list of page tabs, one per segment; pressing one taps it.
class SegmentedControlAccessible : public DrawnItemsAccessible {
public:
    explicit SegmentedControlAccessible(SegmentedControl* control);

    [[nodiscard]] int itemCount() const override;
    [[nodiscard]] QString itemName(int index) const override;
    [[nodiscard]] bool isItemSelected(int index) const override;
    [[nodiscard]] QRectF itemRect(int index) const override;

private:
    [[nodiscard]] const SegmentedControl* control() const;
};

// A table or collection view is a list of the cells on screen.
class ListAccessible : public ViewAccessible {
public:
    explicit ListAccessible(View* list);
};

// A table or collection cell reads out the texts it shows; pressing it taps it, which selects the
// row or item as a touch does.
class CellAccessible : public ViewAccessible {
public:
    explicit CellAccessible(View* cell);

    // A row told as text (a tap only flashes it) stays an item of its list.
    [[nodiscard]] QAccessible::Role role() const override;
    [[nodiscard]] QAccessible::State state() const override;

protected:
    [[nodiscard]] QString shownName() const override;
    // A row is pressed as it is tapped; one that takes no touches, or that its table does not select
    // on a tap, is only read.
    [[nodiscard]] bool reactsToTap() const override;
};

} // namespace ui
