/*
 * Makes the title label of a grade row and pins it inside its row by an 8-point inset.
 */
#include "reviews/grade_title.h"

#include "platform/ui/core/constraint_maker.h"
#include "reviews/reviews_style.h"

namespace {
constexpr double kTitleInset = 8;
} // namespace

namespace GradeTitle {

ui::Label* makeLabel(double fontSize, const QColor& color) {
    auto* label = new ui::Label();
    label->setFont(ReviewsStyle::systemFont(fontSize));
    label->setTextColor(color);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

void pinToRow(ui::Label* label, ui::View* row) {
    // No trailing constraint is set, so the label keeps its own text width and the row's height
    // follows the label plus the two insets.
    ui::makeConstraints(label, [row](ui::ConstraintMaker& make) {
        make.top.equalTo(row).offset(kTitleInset);
        make.bottom.equalTo(row).offset(-kTitleInset);
        make.leading.equalTo(row).offset(kTitleInset);
    });
}

} // namespace GradeTitle
