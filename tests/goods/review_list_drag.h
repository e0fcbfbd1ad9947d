#pragma once

#include "goods/snatch_detail_appraise_view.h"
#include "tests/reviews/review_list_driving.h"

// Ends a drag of a product's review list 40 points past its last review.
inline void dragReviewListPastTheEnd(SnatchDetailAppraiseView* list) {
    dragReviewListPastTheEnd(list->tableView(), list);
}
