/*
 * Exposes a grade row to assistive tools as one slider. The slider reads its score and changes it
 * through the row's stepScore, for named actions and for value writes alike. Text answers come
 * from the row's title label and from the star name for the current score.
 */
#include "reviews/grade_row_accessible.h"

#include "platform/ui/accessibility/accessibility.h"
#include "reviews/appraise_detail_grade_view.h"

GradeRowAccessible::GradeRowAccessible(AppraiseDetailGradeView* row)
    : ui::ViewAccessible(row, QAccessible::Slider) {}

AppraiseDetailGradeView* GradeRowAccessible::row() const {
    return static_cast<AppraiseDetailGradeView*>(widget());
}

QAccessible::Role GradeRowAccessible::role() const {
    return QAccessible::Slider;
}

QAccessible::State GradeRowAccessible::state() const {
    QAccessible::State state = ui::ViewAccessible::state();
    state.focusable = true;
    return state;
}

QString GradeRowAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        return row()->titleLabel()->accessibleText();
    // The bus passes a slider's value as a number only, so the stars are told in words as well.
    case QAccessible::Value:
    case QAccessible::Description:
        return AppraiseDetailGradeView::starsName(row()->score());
    default:
        return ui::ViewAccessible::text(type);
    }
}

void* GradeRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        // Returning this, cast to the value interface, is what lets the bus read and set the score
        // as a slider value.
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return ui::ViewAccessible::interface_cast(type);
}

QStringList GradeRowAccessible::actionNames() const {
    if (!isEnabledOnBus()) {
        return QAccessibleWidget::actionNames();
    }
    return QStringList{increaseAction(), decreaseAction()} + QAccessibleWidget::actionNames();
}

void GradeRowAccessible::doAction(const QString& actionName) {
    // Increase and decrease are consumed here even while the row is off the bus, so they never
    // reach the base class's handling.
    if (actionName == increaseAction() || actionName == decreaseAction()) {
        if (isEnabledOnBus()) {
            row()->stepScore(actionName == increaseAction() ? 1 : -1);
        }
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QVariant GradeRowAccessible::currentValue() const {
    return row()->score();
}

void GradeRowAccessible::setCurrentValue(const QVariant& value) {
    // The write becomes a relative step from the current score: from 2, a value of 5 asks for
    // stepScore(3). A value that is not a number reads as 0 through toInt, so it asks for a step
    // down to no stars.
    row()->stepScore(value.toInt() - row()->score());
}

QVariant GradeRowAccessible::maximumValue() const {
    return AppraiseStarRowView::kStarCount;
}

QVariant GradeRowAccessible::minimumValue() const {
    return 0;
}

QVariant GradeRowAccessible::minimumStepSize() const {
    return 1;
}
