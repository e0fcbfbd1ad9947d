#include "reviews/appraise_detail_grade_view.h"

#include "platform/ui/accessibility/accessibility.h"
#include "reviews/grade_title.h"
#include "reviews/reviews_style.h"

namespace {

constexpr QSizeF kGradeViewSize{320, 40};

const AppraiseStarRowView::StarGeometry& gradeStars() {
    static const AppraiseStarRowView::StarGeometry geometry{{18, 17}, {80, 105, 130, 155, 180}, 11};
    return geometry;
}

const AppraiseStarRowView::StarGeometry& smallStars() {
    static const AppraiseStarRowView::StarGeometry geometry{{10, 9}, {0, 12, 24, 36, 48}, 0};
    return geometry;
}

} // namespace

AppraiseDetailGradeView::AppraiseDetailGradeView() {
    setBackgroundColor(ReviewsStyle::white());
    addSubview(titleLabel());
    generateStarArray(gradeStars());
    for (ui::Button* star : starArray()) {
        star->addActionForControlEvents([this, star] { handleStarButton(star); },
                                        ui::ControlEventTouchUpInside);
        // Three rows of stars sit one under the other: each star tells whose score it gives.
        ui::setAccessibilityLabelledBy(star, titleLabel());
    }
}

ui::Label* AppraiseDetailGradeView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = GradeTitle::makeLabel(ReviewsStyle::kGradeTitleFontSize, ReviewsStyle::gray());
    }
    return _titleLabel;
}

void AppraiseDetailGradeView::handleStarButton(ui::Button* button) {
    enLightButtonWithMaxTag(button->tag(), starArray());
}

QSizeF AppraiseDetailGradeView::intrinsicContentSize() const {
    return kGradeViewSize;
}

void AppraiseDetailGradeView::updateConstraints() {
    if (!_didSetupConstraints) {
        GradeTitle::pinToRow(titleLabel(), this);
        _didSetupConstraints = true;
    }
    AppraiseStarRowView::updateConstraints();
}

AppraiseDetailGradeSmallView::AppraiseDetailGradeSmallView(const QRectF& frame)
    : AppraiseStarRowView(frame) {
    generateStarArray(smallStars());
    for (ui::Button* star : starArray()) {
        star->setUserInteractionEnabled(false);
    }
    // Only shows a score: one picture of it to a listener, not five stars to press.
    ui::setAccessibilityTraits(this, ui::AccessibilityTraitImage);
    ui::setAccessibilityLabel(this, starsName(score()));
}

void AppraiseDetailGradeSmallView::setScore(int score) {
    _score = score;
    enLightButtonWithMaxTag(score, starArray());
    ui::setAccessibilityLabel(this, starsName(this->score()));
}
