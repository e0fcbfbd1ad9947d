#pragma once

#include "platform/ui/controls/label.h"
#include "reviews/appraise_star_row_view.h"

// A titled row in which the user picks a score from 1 to 5 by tapping a star; the owner sets the
// title's text.
class AppraiseDetailGradeView : public AppraiseStarRowView {
    Q_OBJECT

public:
    AppraiseDetailGradeView();

    [[nodiscard]] ui::Label* titleLabel();
    void handleStarButton(ui::Button* button);

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    bool _didSetupConstraints = false;
};

// A read-only row of small stars showing a score; the owner gives it its size.
class AppraiseDetailGradeSmallView : public AppraiseStarRowView {
    Q_OBJECT

public:
    explicit AppraiseDetailGradeSmallView(const QRectF& frame = {});

    // Lights the first `score` stars; 0 or less lights none, above 5 all five.
    void setScore(int score);
    [[nodiscard]] int lastScore() const { return _score; }

private:
    int _score = 0;
};
