#pragma once

#include "platform/ui/accessibility/drawn_items_accessible.h"

namespace ui {

class BarItemButton;
class NavigationBar;
class TabBar;

// A navigation bar is a tool bar named by the title it shows; its items and back button are buttons.
class NavigationBarAccessible : public ViewAccessible {
public:
    explicit NavigationBarAccessible(NavigationBar* bar);

protected:
    [[nodiscard]] QString shownName() const override;
};

// A bar button item or the back button, named by its title (the back arrow has a name of its own).
class BarItemButtonAccessible : public ViewAccessible {
public:
    explicit BarItemButtonAccessible(BarItemButton* button);

protected:
    [[nodiscard]] QString shownName() const override;
    [[nodiscard]] bool reactsToTap() const override { return true; }
};

// The tab bar draws its items: one page tab each, named by its title; pressing one taps its slot.
class TabBarAccessible : public DrawnItemsAccessible {
public:
    explicit TabBarAccessible(TabBar* bar);

    [[nodiscard]] int itemCount() const override;
    [[nodiscard]] QString itemName(int index) const override;
    [[nodiscard]] bool isItemSelected(int index) const override;
    [[nodiscard]] QRectF itemRect(int index) const override;

private:
    [[nodiscard]] const TabBar* bar() const;
};

} // namespace ui
