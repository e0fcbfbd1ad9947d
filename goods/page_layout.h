#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class ScrollView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace ui

// What the goods pages share in building their views.

// The view, made ready for constraints.
template <class T> T* forAutoLayout(T* view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// The view, ready for constraints and taking touches (so tap recognisers on it or in it work).
template <class T> T* touchable(T* view) {
    view->setUserInteractionEnabled(true);
    return forAutoLayout(view);
}

// Pins a scrolling page's one content view to its scroll view's edges, as wide as the main screen, so
// that the page scrolls only vertically and is as high as what the content stacks.
void pinContentViewInScrollView(ui::View* contentView, ui::ScrollView* scrollView);
// Pins a view to the top of the content, across it, at a fixed height (the pages' carousels).
void pinAtTopOfContent(ui::View* view, ui::View* contentView, double height);
// Adds a table of the block's own rows to the block, which serves its rows and keeps `*height` at the
// height of all of them: a block as high as its table shows every row, and the table makes views only
// for those its page scrolls into view.
void addTableSizedToItsRows(ui::View* block, ui::TableView* table, ui::TableViewDataSource* dataSource,
                            ui::TableViewDelegate* delegate, double* height);
