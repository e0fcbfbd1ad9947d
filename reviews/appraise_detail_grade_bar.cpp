/*
 * Builds the orange title bar: a white view holding one label, made by GradeTitle at the bar's
 * font size and pinned by GradeTitle once, in the first constraint pass.
 */
#include "reviews/appraise_detail_grade_bar.h"

#include "reviews/grade_title.h"
#include "reviews/reviews_style.h"

AppraiseDetailGradeBar::AppraiseDetailGradeBar() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(titleLabel());
}

ui::Label* AppraiseDetailGradeBar::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = GradeTitle::makeLabel(ReviewsStyle::kGradeBarFontSize, ReviewsStyle::orange());
    }
    return _titleLabel;
}

void AppraiseDetailGradeBar::updateConstraints() {
    if (!_didSetupConstraints) {
        GradeTitle::pinToRow(titleLabel(), this);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
