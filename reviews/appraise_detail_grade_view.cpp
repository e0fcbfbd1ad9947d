/*
 * Implements two rows on AppraiseStarRowView: the titled grade row the user sets and a small
 * read-only one. The grade row lights stars from a tap (the star's tag), from Left or Right, or
 * from stepScore, all through lightStars, which tells the accessibility bus only when the score
 * changed. The small row turns off touch on its stars and shows itself as one image labelled with
 * its score.
 */
#include "reviews/appraise_detail_grade_view.h"

#include "platform/ui/accessibility/accessibility.h"
#include "reviews/grade_row_accessible.h"
#include "reviews/grade_title.h"
#include "reviews/reviews_style.h"

#include <QAccessible>
#include <QKeyEvent>
#include <algorithm>

namespace {

constexpr QSizeF kGradeViewSize{320, 40};

const AppraiseStarRowView::StarGeometry& gradeStars() {
    // Built once and shared by every grade row.
    static const AppraiseStarRowView::StarGeometry geometry{{18, 17}, {80, 105, 130, 155, 180}, 11};
    return geometry;
}

const AppraiseStarRowView::StarGeometry& smallStars() {
    static const AppraiseStarRowView::StarGeometry geometry{{10, 9}, {0, 12, 24, 36, 48}, 0};
    return geometry;
}

} // namespace

AppraiseDetailGradeView::AppraiseDetailGradeView() {
    ui::installAccessibleFor<AppraiseDetailGradeView, GradeRowAccessible>();
    setBackgroundColor(ReviewsStyle::white());
    addSubview(titleLabel());
    generateStarArray(gradeStars());
    // A tap lights stars up to the tapped star's tag.
    for (ui::Button* star : starArray()) {
        star->addActionForControlEvents([this, star] { handleStarButton(star); },
                                        ui::ControlEventTouchUpInside);
        // The row is the one control a listener and the keyboard meet, not its five stars.
        ui::setAccessibilityElementsHidden(star, true);
    }
}

ui::Label* AppraiseDetailGradeView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = GradeTitle::makeLabel(ReviewsStyle::kGradeTitleFontSize, ReviewsStyle::gray());
    }
    return _titleLabel;
}

void AppraiseDetailGradeView::handleStarButton(ui::Button* button) {
    lightStars(button->tag());
}

void AppraiseDetailGradeView::stepScore(int step) {
    const int before = score();
    // No step, or stepping down with nothing lit, changes nothing: Left on an empty row does not
    // light a star.
    if (step == 0 || (before == 0 && step < 0)) {
        return;
    }
    // Clamped to 1..kStarCount: from 2 a step of −5 gives 1, never 0, and from 5 a step of +1
    // stays at 5, which sends no events.
    lightStars(std::clamp(before + step, 1, kStarCount));
}

void AppraiseDetailGradeView::lightStars(int count) {
    // Kept so the two events go out only on a real change.
    const int before = score();
    enLightButtonWithMaxTag(count, starArray());
    // The description tells the stars in words: it changes first, so a listener that reads it as the
    // value changes hears the new count.
    if (score() != before) {
        QAccessibleEvent told(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&told);
        QAccessibleValueChangeEvent changed(this, score());
        QAccessible::updateAccessibility(&changed);
    }
}

void AppraiseDetailGradeView::keyPressEvent(QKeyEvent* event) {
    // With Control, Alt or Shift held the arrows are not taken here.
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    if (plain && (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        stepScore(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    }
    // Other keys and modified arrows go to the base class.
    AppraiseStarRowView::keyPressEvent(event);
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
        // The stars take no touches, so the user cannot change this row.
        star->setUserInteractionEnabled(false);
    }
    // Only shows a score: one picture of it to a listener, not five stars to press.
    ui::setAccessibilityTraits(this, ui::AccessibilityTraitImage);
    ui::setAccessibilityLabel(this, starsName(score()));
}

void AppraiseDetailGradeSmallView::setScore(int score) {
    // _score keeps the value as given, which lastScore() returns; the label is built from score()
    // instead.
    _score = score;
    enLightButtonWithMaxTag(score, starArray());
    ui::setAccessibilityLabel(this, starsName(this->score()));
}
