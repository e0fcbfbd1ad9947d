/*
 * Answers the accessibility bus's questions about the category bar by reading the bar's tabs on
 * each call, in the order categories() returns them, so count, names, selection and rectangles
 * always follow the bar's current state. Pressing an item delivers a tap to that tab's name button
 * rather than calling the bar directly.
 */
#include "reviews/appraise_category_bar_accessible.h"

#include "platform/ui/accessibility/tap.h"
#include "reviews/appraise_category_bar.h"

AppraiseCategoryBarAccessible::AppraiseCategoryBarAccessible(AppraiseCategoryBar* bar)
    : ui::DrawnItemsAccessible(bar, QAccessible::PageTabList, QAccessible::PageTab) {}

const AppraiseCategoryBar* AppraiseCategoryBarAccessible::bar() const {
    // widget() is the bar handed to the base constructor, so this downcast holds.
    return static_cast<const AppraiseCategoryBar*>(widget());
}

int AppraiseCategoryBarAccessible::itemCount() const {
    return int(bar()->categories().size());
}

QString AppraiseCategoryBarAccessible::itemName(int index) const {
    return bar()->categories().at(index)->name();
}

bool AppraiseCategoryBarAccessible::isItemSelected(int index) const {
    return bar()->categories().at(index)->isHighlighted();
}

QRectF AppraiseCategoryBarAccessible::itemRect(int index) const {
    return bar()->categories().at(index)->frame();
}

void AppraiseCategoryBarAccessible::pressItem(int index) {
    ui::deliverTap(bar()->categories().at(index)->nameButton());
}
