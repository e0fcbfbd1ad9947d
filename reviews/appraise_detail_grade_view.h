#pragma once

#include "platform/ui/controls/label.h"
#include "reviews/appraise_star_row_view.h"

// A titled row in which the user picks a score from 1 to 5 by tapping a star; the owner sets the
// title's text. To the keyboard and the accessibility bus the row is one control, a slider of its
// score: Left and Right light one star fewer or more.
class AppraiseDetailGradeView : public AppraiseStarRowView {
    Q_OBJECT

public:
    AppraiseDetailGradeView();

    [[nodiscard]] ui::Label* titleLabel();
    void handleStarButton(ui::Button* button);
    // Lights `step` stars more (fewer when negative), from 1 to 5: once a star is lit the row keeps one.
    void stepScore(int step);

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lights the first `count` stars and tells the bus the new score.
    void lightStars(int count);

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
