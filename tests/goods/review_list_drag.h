#pragma once

#include "goods/snatch_detail_appraise_view.h"
#include "tests/support/driver/driver.h"

#include <algorithm>

// Ends a drag of a review list 40 points past its last review. Rows are measured as they come into
// view, so the end is sought until the content stops growing first.
inline void dragReviewListPastTheEnd(SnatchDetailAppraiseView* list) {
    ui::TableView* table = list->tableView();
    double height = -1;
    while (height != table->contentSize().height()) {
        height = table->contentSize().height();
        table->setContentOffset({0, std::max(0.0, height - table->bounds().height())});
        driver::settle();
    }
    table->setContentOffset({0, std::max(0.0, height - table->bounds().height()) + 40});
    list->scrollViewDidEndDraggingWillDecelerate(table, false);
}
