/*
 * Tests the review views by placing each one on a shown screen, letting layout settle, then
 * tapping stars or reading frames, colours and fonts. The ReviewViews fixture makes a view
 * controller and shows it in a window in SetUp. place() adds a view, constrains it and settles, so
 * a test reads frames only after layout has run. litStars turns a star row into a list of selected
 * flags, which both grade-row tests compare against expected patterns.
 */
#include "platform/ui/controls/font.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/table_view.h"
#include "reviews/appraise_detail_grade_bar.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/image_collection_view_cell.h"
#include "reviews/more_cell.h"
#include "tests/support/driver/driver.h"

#include <gtest/gtest.h>

namespace {

// Reads each star button's selected state in starArray order, so index 0 is the star at the lowest
// x in the frames checked below.
QList<bool> litStars(const AppraiseStarRowView& row) {
    QList<bool> lit;
    for (const ui::Button* star : row.starArray()) {
        lit.append(star->isSelected());
    }
    return lit;
}

// A shown screen to put the views on, so taps land where a finger would.
class ReviewViews : public ::testing::Test {
protected:
    void SetUp() override {
        _screen = ui::ViewController::create<ui::ViewController>();
        _window = driver::showWindow(_screen);
    }
    // The view is added to _screen->view() before its constraints are made, because the
    // constraints refer to that view. settle() then runs layout, so the returned view already has
    // its final frame.
    template <class T> T* place(T* view, const std::function<void(ui::ConstraintMaker&)>& constraints) {
        _screen->view()->addSubview(view);
        ui::makeConstraints(view, constraints);
        driver::settle();
        return view;
    }

    ui::ViewControllerPtr _screen;
    // Holds the shown window for the length of the test.
    std::unique_ptr<ui::Window> _window;
};

TEST_F(ReviewViews, GradeRowLightsUpToTheTappedStar) {
    auto* row = place(new AppraiseDetailGradeView(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(_screen->view()).offset(20);
        make.leading.equalTo(_screen->view()).offset(20);
    });
    row->titleLabel()->setText(QStringLiteral("描述相符"));
    // Only top and leading are constrained, so the 320 by 40 size comes from the grade view
    // itself.
    EXPECT_EQ(row->frame().size(), QSizeF(320, 40));
    EXPECT_EQ(row->score(), 0);
    EXPECT_TRUE(row->scoreString().isEmpty());

    const struct {
        int tappedTag;
        QString scoreString;
    } taps[] = {{3, "3"}, {1, "1"}, {5, "5"}, {5, "5"}, {2, "2"}};
    for (const auto& tap : taps) {
        // Star tags start at 1, so the star with tag n is at index n - 1.
        driver::tap(row->starArray().at(tap.tappedTag - 1));
        EXPECT_EQ(row->scoreString(), tap.scoreString) << tap.tappedTag;
        EXPECT_EQ(row->score(), tap.scoreString.toInt());
    }
    EXPECT_EQ(litStars(*row), (QList<bool>{true, true, false, false, false}));
    // The first star is at x 80 and the fifth at x 180, so the 18-wide stars are spaced 25 points
    // apart.
    EXPECT_EQ(row->starArray().at(0)->frame(), QRectF(80, 11, 18, 17));
    EXPECT_EQ(row->starArray().at(4)->frame(), QRectF(180, 11, 18, 17));
    EXPECT_EQ(row->titleLabel()->frame().left(), 8);
}

TEST_F(ReviewViews, SmallRowShowsTheScoreAndIgnoresTaps) {
    // The small view is placed by frame rather than by constraints, so the test settles layout
    // itself.
    auto* row = new AppraiseDetailGradeSmallView(QRectF(66, 45, 65, 10));
    _screen->view()->addSubview(row);
    driver::settle();
    // Out-of-range scores light no stars for -1 and all five for 7, while lastScore still returns
    // the raw value that was passed in.
    const struct {
        int score;
        QList<bool> lit;
    } scores[] = {
        {5, {true, true, true, true, true}},      {2, {true, true, false, false, false}},
        {0, {false, false, false, false, false}}, {-1, {false, false, false, false, false}},
        {7, {true, true, true, true, true}},
    };
    for (const auto& score : scores) {
        row->setScore(score.score);
        EXPECT_EQ(litStars(*row), score.lit) << score.score;
        EXPECT_EQ(row->lastScore(), score.score);
    }
    row->setScore(2);
    EXPECT_EQ(row->score(), 2);
    // Tapping the fifth star leaves the score at 2, because the small row ignores taps.
    driver::tap(row->starArray().at(4));
    EXPECT_EQ(row->score(), 2);
    for (int i = 0; i < 5; ++i) {
        // The 10 by 9 stars sit every 12 points, so star i is at x = 12 * i and the fifth one is
        // at x 48.
        EXPECT_EQ(row->starArray().at(i)->frame(), QRectF(12 * i, 0, 10, 9));
    }
}

TEST_F(ReviewViews, GradeBarTitleIsOrangeAndSixteenPoints) {
    auto* bar = place(new AppraiseDetailGradeBar(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(_screen->view());
        make.leading.equalTo(_screen->view());
        make.trailing.equalTo(_screen->view());
    });
    bar->titleLabel()->setText(QStringLiteral("店铺评分"));
    // Settles again after the text change, so the label frame that is read reflects the new text.
    driver::settle();
    EXPECT_EQ(bar->titleLabel()->textColor(), ui::Color::orangeColor());
    EXPECT_EQ(ui::Font::pointSize(bar->titleLabel()->font()), 16);
    EXPECT_EQ(bar->titleLabel()->frame().top(), 8);
}

TEST_F(ReviewViews, MoreCellCentresItsTitleWithTheArrowAtTheRightEnd) {
    auto* cell = place(new MoreCell(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(_screen->view());
        make.leading.equalTo(_screen->view());
        make.trailing.equalTo(_screen->view());
        make.height.equalTo(40);
    });
    cell->titleLabel()->setText(QStringLiteral("查看更多评价"));
    // The title text changed after placement, so constraints are marked for update before
    // settling.
    cell->setNeedsUpdateConstraints();
    driver::settle();
    const QRectF title = cell->titleLabel()->frame();
    const QRectF arrow = cell->arrowImageView()->frame();
    // The title is centred in the 40-high cell, to within half a point on each axis.
    EXPECT_NEAR(title.center().x(), cell->contentView()->bounds().center().x(), 0.5);
    EXPECT_NEAR(title.center().y(), 20, 0.5);
    EXPECT_EQ(arrow.size(), QSizeF(8, 10));
    EXPECT_NEAR(arrow.center().y(), title.center().y(), 0.5);
    // The arrow's right edge sits 8 points inside the content view's right edge.
    EXPECT_EQ(arrow.right(), cell->contentView()->bounds().width() - 8);
    EXPECT_EQ(cell->titleLabel()->textColor(), ui::Color::grayColor());
}

TEST_F(ReviewViews, ImageCollectionCellsImageFillsTheCell) {
    auto* cell = place(new ImageCollectionViewCell(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(_screen->view()).offset(10);
        make.leading.equalTo(_screen->view()).offset(10);
        make.size.equalTo(QSizeF(50, 50));
    });
    ui::ImageView* image = cell->collectionImageView();
    // Repeated calls to the accessor return the same image view instance.
    EXPECT_EQ(cell->collectionImageView(), image);
    EXPECT_EQ(image->superview(), cell->contentView());
    cell->setNeedsUpdateConstraints();
    driver::settle();
    EXPECT_EQ(image->frame(), QRectF(0, 0, 50, 50));
}

} // namespace
