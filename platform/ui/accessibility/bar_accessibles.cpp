/*
 * Accessibility interfaces for the navigation bar, its bar buttons and the tab bar. The first two
 * are named by the title their view shows, while the tab bar hands DrawnItemsAccessible its drawn
 * slots through the count, names, selection and rects it reads from the bar.
 */
#include "platform/ui/accessibility/bar_accessibles.h"

#include "platform/ui/core/bar_item_button.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/tab_bar.h"

namespace ui {

NavigationBarAccessible::NavigationBarAccessible(NavigationBar* bar)
    : ViewAccessible(bar, QAccessible::ToolBar) {}

QString NavigationBarAccessible::shownName() const {
    return static_cast<const NavigationBar*>(widget())->title();
}

BarItemButtonAccessible::BarItemButtonAccessible(BarItemButton* button)
    : ViewAccessible(button, QAccessible::PushButton) {}

QString BarItemButtonAccessible::shownName() const {
    return static_cast<const BarItemButton*>(widget())->title();
}

TabBarAccessible::TabBarAccessible(TabBar* bar)
    : DrawnItemsAccessible(bar, QAccessible::PageTabList, QAccessible::PageTab) {}

// The widget is always the TabBar the constructor was given, so the static cast holds.
const TabBar* TabBarAccessible::bar() const {
    return static_cast<const TabBar*>(widget());
}

int TabBarAccessible::itemCount() const {
    return int(bar()->items().size());
}

QString TabBarAccessible::itemName(int index) const {
    // No bound check here: callers keep index below itemCount().
    return bar()->items()[size_t(index)].title();
}

bool TabBarAccessible::isItemSelected(int index) const {
    return bar()->selectedIndex() == index;
}

// The slot's rect in the bar's coordinates; pressing the item taps its center.
QRectF TabBarAccessible::itemRect(int index) const {
    return bar()->slotRect(index);
}

} // namespace ui
