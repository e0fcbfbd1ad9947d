#pragma once

#include "platform/ui/accessibility/drawn_items_accessible.h"

class AppraiseCategoryBar;

// The my-reviews category bar on the accessibility bus and for the keyboard: a list of page tabs, one
// per category, the highlighted one selected, as a segmented control is. It is one stop; Left and Right
// move along its tabs and Return or Space opens the one marked, as a tap on it does.
class AppraiseCategoryBarAccessible : public ui::DrawnItemsAccessible {
public:
    explicit AppraiseCategoryBarAccessible(AppraiseCategoryBar* bar);

    [[nodiscard]] int itemCount() const override;
    [[nodiscard]] QString itemName(int index) const override;
    [[nodiscard]] bool isItemSelected(int index) const override;
    [[nodiscard]] QRectF itemRect(int index) const override;
    // A tap on the tab's button.
    void pressItem(int index) override;

private:
    [[nodiscard]] const AppraiseCategoryBar* bar() const;
};
