#pragma once

#include "platform/ui/lists/table_view.h"
#include "tests/support/driver/driver.h"

#include <algorithm>

// Scrolls a table to its last row. Rows are measured as they come into view, so the end is sought
// until the content stops growing; answers the offset of the end.
inline double scrollTableToTheEnd(ui::TableView* table) {
    double height = -1;
    double end = 0;
    while (height != table->contentSize().height()) {
        height = table->contentSize().height();
        end = std::max(0.0, height - table->bounds().height());
        table->setContentOffset({0, end});
        driver::settle();
    }
    return end;
}

// Ends a drag of a review list 40 points past its last row.
inline void dragReviewListPastTheEnd(ui::TableView* table, ui::ScrollViewDelegate* list) {
    table->setContentOffset({0, scrollTableToTheEnd(table) + 40});
    list->scrollViewDidEndDraggingWillDecelerate(table, false);
}
