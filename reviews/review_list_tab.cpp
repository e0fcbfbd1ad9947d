/*
 * Builds a tab's root view in the page background colour, adds the subclass's list view to it, and
 * pins the list to the root's edges on the first constraint pass only.
 */
#include "reviews/review_list_tab.h"

#include "platform/ui/core/constraint_maker.h"
#include "reviews/reviews_style.h"

void ReviewListTab::loadView() {
    auto* root = new ui::View();
    root->setBackgroundColor(ReviewsStyle::pageBackground());
    setView(root);
    root->addSubview(listView());
    root->setNeedsUpdateConstraints();
}

void ReviewListTab::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(listView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
