/*
 * Tests the view and constraint layout system with GoogleTest and QtTest helpers. The LayoutTest
 * fixture gives each test a 320 by 568 root and an add helper that creates a view and attaches it.
 * Most tests build views and constraints, call layoutIfNeeded and compare frames exactly. The
 * cases cover priorities and inequalities, hugging and compression resistance, re-solving after
 * intrinsic size changes, installing and removing constraint sets, what constraints do when views
 * are removed or destroyed, constant changes with animations, fitting-size measurement, visual
 * format strings, hand-set frames, cross-container constraints and the order frames are written
 * in. Plain view behaviour is tested at the end: subview order, tags, hit testing and visibility.
 */
#include "platform/ui/core/animation.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view.h"
#include "tests/ui/core/test_views.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace ui {
namespace {

using testing::FixedSizeView;
using testing::WrappingTextView;

// A root of 320 x 568 points holding what a test builds.
class LayoutTest : public ::testing::Test {
protected:
    // The fixture owns the root through a unique_ptr, and tests reach the views under it only
    // through raw pointers.
    std::unique_ptr<View> root = std::make_unique<View>(QRectF(0, 0, 320, 568));

    // Constructs a T from args, attaches it to parent and returns the raw pointer the test uses to
    // set constraints and read frames.
    template <class T, class... Args> T* add(View* parent, Args&&... args) {
        auto* view = new T(std::forward<Args>(args)...);
        parent->addSubview(view);
        return view;
    }
};

TEST_F(LayoutTest, InequalitiesAndPrioritiesBelowRequiredGiveWay) {
    // Width at least 80 beats a smaller intrinsic width; a 999 height yields to a required maximum;
    // an optional full width yields to a required maximum width.
    auto* tile = add<FixedSizeView>(root.get(), QSizeF(50, 20));
    auto* band = add<FixedSizeView>(root.get(), QSizeF(View::kNoIntrinsicMetric, View::kNoIntrinsicMetric));
    makeConstraints(tile, [&](auto& make) {
        make.left.equalTo(root.get()).offset(10);
        make.top.equalTo(root.get()).offset(10);
        make.width.greaterThanOrEqualTo(80.0);
    });
    makeConstraints(band, [&](auto& make) {
        make.left.equalTo(root.get());
        make.top.equalTo(tile->bottom()).offset(5);
        make.width.equalTo(root.get()).priority(999);
        make.width.lessThanOrEqualTo(150.0);
        make.height.equalTo(100.0).priority(999);
        make.height.lessThanOrEqualTo(60.0);
    });
    root->layoutIfNeeded();
    // tile's intrinsic width of 50 loses to the required width of at least 80, so it is 80 by 20
    // at 10, 10. band has no intrinsic size: width 320 at 999 gives way to at most 150, and height
    // 100 at 999 gives way to at most 60. Its top is tile's bottom, 30, plus 5, which gives 35.
    EXPECT_EQ(tile->frame(), QRectF(10, 10, 80, 20));
    EXPECT_EQ(band->frame(), QRectF(0, 35, 150, 60));
}

TEST_F(LayoutTest, HuggingAndCompressionDecideBetweenTwoLabels) {
    // Two labels share a row of 200 points; the one that hugs harder keeps its size, the one that
    // resists compression less gives way.
    auto* row = add<View>(root.get(), QRectF(0, 0, 200, 30));
    // caption hugs at DefaultHigh, so it keeps its intrinsic 60; detail resists compression only
    // at DefaultLow, so its intrinsic 300 gives way to the row edge.
    auto* caption = add<FixedSizeView>(row, QSizeF(60, 20));
    auto* detail = add<FixedSizeView>(row, QSizeF(300, 20));
    caption->setContentHuggingPriorityForAxis(kLayoutPriorityDefaultHigh, Axis::Horizontal);
    detail->setContentCompressionResistancePriorityForAxis(kLayoutPriorityDefaultLow, Axis::Horizontal);
    makeConstraints(caption, [&](auto& make) {
        make.leading.equalTo(row);
        make.centerY.equalTo(row);
    });
    makeConstraints(detail, [&](auto& make) {
        make.leading.equalTo(caption->trailing()).offset(4);
        make.trailing.lessThanOrEqualTo(row->trailing()).offset(-8);
        make.centerY.equalTo(row);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(caption->frame(), QRectF(0, 5, 60, 20));
    // detail starts at 60 + 4 = 64 and may end at 200 - 8 = 192, so it is 128 wide; centering 20
    // in 30 gives y 5.
    EXPECT_EQ(detail->frame(), QRectF(64, 5, 128, 20));

    // An intrinsic width of 40 now fits within the maximum, so detail takes it and the inequality
    // is no longer tight.
    detail->setSize({40, 20});
    root->layoutIfNeeded();
    EXPECT_EQ(detail->frame(), QRectF(64, 5, 40, 20));
}

// A row whose two labels compete for 200 points and a box below them that a required width bounds;
// a view without an intrinsic metric shrinks to nothing on that axis.
struct CompetingRow {
    // caption, detail and box are children of the row, which the constructor adds to the given
    // root.
    FixedSizeView* caption;
    FixedSizeView* detail;
    FixedSizeView* box;

    explicit CompetingRow(View* root) {
        auto* row = new View(QRectF(0, 0, 200, 30));
        root->addSubview(row);
        caption = new FixedSizeView(QSizeF(60, 20));
        detail = new FixedSizeView(QSizeF(300, 20));
        box = new FixedSizeView(QSizeF(50, 50));
        // Each pointer is cast to View* so the braced list has one element type.
        for (View* view :
             {static_cast<View*>(caption), static_cast<View*>(detail), static_cast<View*>(box)}) {
            row->addSubview(view);
        }
        caption->setContentHuggingPriorityForAxis(kLayoutPriorityDefaultHigh, Axis::Horizontal);
        detail->setContentCompressionResistancePriorityForAxis(kLayoutPriorityDefaultLow, Axis::Horizontal);
        // box's compression resistance is required, against its required maximum width of 120; the
        // test's changes give box intrinsic widths both under and over 120.
        box->setContentCompressionResistancePriorityForAxis(kLayoutPriorityRequired, Axis::Horizontal);
        makeConstraints(caption, [&](auto& make) {
            make.leading.equalTo(row);
            make.top.equalTo(row);
        });
        makeConstraints(detail, [&](auto& make) {
            make.leading.equalTo(caption->trailing()).offset(4);
            make.trailing.lessThanOrEqualTo(row->trailing()).offset(-8);
            make.top.equalTo(row);
        });
        makeConstraints(box, [&](auto& make) {
            make.leading.equalTo(row);
            make.top.equalTo(caption->bottom());
            make.width.lessThanOrEqualTo(120.0);
        });
    }

    // const because it changes the views the pointers reach, not the struct, and the test's rows
    // are const.
    void setSizes(const QSizeF& captionSize, const QSizeF& detailSize, const QSizeF& boxSize) const {
        caption->setSize(captionSize);
        detail->setSize(detailSize);
        box->setSize(boxSize);
    }
};

TEST_F(LayoutTest, IntrinsicSizesChangedAgainAndAgainSolveLikeAFreshLayout) {
    // As in a reused cell: each change moves the intrinsic sizes of laid-out views, some to the same
    // value, some out of and back into what a required width allows, some to no intrinsic metric.
    struct Sizes {
        QSizeF caption, detail, box;
    };
    // Some entries repeat the previous one, some give box widths over 120, and one gives caption a
    // width of -1.
    const Sizes changes[] = {
        {{80, 20}, {40, 20}, {60, 50}},   {{80, 24}, {40, 20}, {60, 50}},  {{10, 20}, {500, 30}, {200, 10}},
        {{10, 20}, {500, 30}, {200, 10}}, {{10, 20}, {500, 30}, {90, 10}}, {{-1, 20}, {70, 20}, {90, 10}},
        {{120, 20}, {70, 20}, {130, 40}}, {{60, 20}, {300, 20}, {50, 50}},
    };
    // Laid out once before the loop, so every change below is solved on top of the previous
    // solution instead of from scratch.
    const CompetingRow reused(root.get());
    root->layoutIfNeeded();
    for (const Sizes& sizes : changes) {
        reused.setSizes(sizes.caption, sizes.detail, sizes.box);
        root->layoutIfNeeded();

        // A new root of the fixture's size for each change, so the expected frames come from a
        // first solve with the same sizes; in both roots the row sits at 0, 0, so the frames
        // compare directly.
        View fresh(QRectF(0, 0, 320, 568));
        const CompetingRow expected(&fresh);
        expected.setSizes(sizes.caption, sizes.detail, sizes.box);
        fresh.layoutIfNeeded();
        EXPECT_EQ(reused.caption->frame(), expected.caption->frame());
        EXPECT_EQ(reused.detail->frame(), expected.detail->frame());
        EXPECT_EQ(reused.box->frame(), expected.box->frame());
    }
}

TEST_F(LayoutTest, ConstraintSetInstalledRemovedAndInstalledAgainHasNoDuplicates) {
    auto* overlay = add<View>(root.get());
    // prepareConstraints builds the four edge constraints without installing them.
    const Constraints pins = prepareConstraints(overlay, [&](auto& make) { make.edges.equalTo(root.get()); });
    ASSERT_EQ(pins.size(), 4u);
    EXPECT_TRUE(root->constraints().empty());
    for (int round = 0; round < 3; ++round) {
        // Adding the same set twice must not double it: the count stays 4 after each round.
        root->addConstraints(pins);
        root->addConstraints(pins);
        root->layoutIfNeeded();
        EXPECT_EQ(root->constraints().size(), 4u);
        EXPECT_EQ(overlay->frame(), QRectF(0, 0, 320, 568));
        // Removal deactivates the constraint objects themselves, and the next round reinstalls the
        // same objects.
        root->removeConstraints(pins);
        EXPECT_TRUE(root->constraints().empty());
        EXPECT_FALSE(pins.front()->isActive());
    }
}

TEST_F(LayoutTest, ConstraintsMadeAgainOnEveryPassStillSolve) {
    // Some bars re-add the same constraints on every constraint pass, without a guard.
    class Bar : public View {
    public:
        FixedSizeView* detail = new FixedSizeView({40, 15});
        Bar() { addSubview(detail); }
        // makeConstraints creates new constraint objects on each call, so unlike re-adding one
        // set, each pass adds two more; they all agree, so the solution does not change.
        void updateConstraints() override {
            makeConstraints(detail, [&](auto& make) {
                make.trailing.equalTo(this).offset(-8);
                make.centerY.equalTo(this);
            });
            View::updateConstraints();
        }
    };
    auto* bar = add<Bar>(root.get());
    // The bar's own frame is set by hand; only detail is constrained.
    bar->setFrame({0, 0, 320, 31});
    for (int pass = 1; pass <= 3; ++pass) {
        bar->setNeedsUpdateConstraints();
        root->layoutIfNeeded();
        EXPECT_EQ(bar->constraints().size(), size_t(2 * pass));
        // x = 320 - 8 - 40 = 272, and centering 15 in 31 gives y = 8.
        EXPECT_EQ(bar->detail->frame(), QRectF(272, 8, 40, 15));
    }
}

TEST_F(LayoutTest, RemovingAViewDropsTheConstraintsThatTieItOutsideAndKeepsItsOwn) {
    auto* card = add<View>(root.get());
    auto* content = add<FixedSizeView>(card, QSizeF(100, 40));
    // outer holds centerX and centerY at indices 0 and 1, both tied to root, and the width at
    // index 2, which involves only the card.
    const Constraints outer = makeConstraints(card, [&](auto& make) {
        make.center.equalTo(root.get());
        make.width.equalTo(200.0);
    });
    makeConstraints(content, [&](auto& make) {
        make.top.equalTo(card).offset(10);
        make.bottom.equalTo(card).offset(-10);
        make.centerX.equalTo(card);
    });
    root->layoutIfNeeded();
    // The card's height comes from content: 40 plus 10 above and 10 below is 60. Centered in 320
    // by 568, that gives x 60 and y 254.
    EXPECT_EQ(card->frame(), QRectF(60, 254, 200, 60));

    // Removal drops the constraints that reach root but keeps the card's width and content's three
    // constraints, which make the 4 on the card.
    card->removeFromSuperview();
    EXPECT_FALSE(outer[0]->isActive());
    EXPECT_TRUE(outer[2]->isActive()); // the width is the card's own
    EXPECT_EQ(card->constraints().size(), 4u);
    EXPECT_TRUE(root->constraints().empty());

    // Re-adding the card does not bring back its centering, so the two dropped constraints are
    // added again by hand.
    root->addSubview(card);
    root->addConstraints({outer[0], outer[1]});
    // Zeroing the frame makes the expected frame come only from the new pass.
    card->setFrame({});
    root->layoutIfNeeded();
    EXPECT_EQ(card->frame(), QRectF(60, 254, 200, 60));
    // content is centered in 200: (200 - 100) / 2 = 50.
    EXPECT_EQ(content->frame(), QRectF(50, 10, 100, 40));
    delete card;
}

TEST_F(LayoutTest, DestroyingAViewLeavesItsConstraintsInactiveAndHarmless) {
    auto* a = add<FixedSizeView>(root.get(), QSizeF(10, 10));
    auto* b = add<FixedSizeView>(root.get(), QSizeF(10, 10));
    const Constraints kept = prepareConstraints(b, [&](auto& make) { make.top.equalTo(a->bottom()); });
    root->addConstraints(kept);
    // Destroying a view clears it from every constraint that named it: the constraint stays with
    // b, loses its second item and goes inactive.
    delete a;
    EXPECT_FALSE(kept.front()->isActive());
    EXPECT_EQ(kept.front()->firstItem(), b);
    EXPECT_EQ(kept.front()->secondItem(), nullptr);
    // Reactivating a constraint with a missing item has no effect, and the following layout pass
    // runs without it.
    kept.front()->setActive(true);
    EXPECT_FALSE(kept.front()->isActive());
    root->layoutIfNeeded();
}

TEST_F(LayoutTest, ConstantChangeMovesTheChainAndAnimatesWhenAsked) {
    auto* button = add<FixedSizeView>(root.get(), QSizeF(220, 40));
    auto* above = add<FixedSizeView>(root.get(), QSizeF(240, 40));
    ConstraintPtr anchor;
    makeConstraints(button, [&](auto& make) {
        make.centerX.equalTo(root.get());
        // Kept so the test can change the constant later; above hangs from button, so it follows.
        anchor = make.bottom.equalTo(root.get()).offset(-160).constraint();
    });
    makeConstraints(above, [&](auto& make) {
        make.centerX.equalTo(root.get());
        make.bottom.equalTo(button->top()).offset(-20);
    });
    root->layoutIfNeeded();
    // Centering 220 in 320 gives x 50, and a bottom of 568 - 160 = 408 gives y 368.
    EXPECT_EQ(button->frame(), QRectF(50, 368, 220, 40));

    anchor->setConstant(-240);
    root->layoutIfNeeded();
    // A bottom at 568 - 240 = 328 puts button at y 288. above's bottom is 20 higher, at 268, so
    // its y is 228.
    EXPECT_EQ(button->frame(), QRectF(50, 288, 220, 40));
    EXPECT_EQ(above->frame(), QRectF(40, 228, 240, 40));

    bool finished = false;
    root->layoutIfNeeded();
    // The block sets the constant back to -160 and lays out; the frames it produces are the
    // targets of the spring animation.
    animateWithSpring(
        0.3, 0, 0.6, 0.8, AnimationOptionNone,
        [&] {
            anchor->setConstant(-160);
            root->layoutIfNeeded();
        },
        [&](bool) { finished = true; });
    // frame() still reports the old value right after the call; the new one appears only once the
    // completion has run.
    EXPECT_EQ(button->frame(), QRectF(50, 288, 220, 40)); // starts where it was
    EXPECT_FALSE(finished);
    // QTRY_VERIFY spins the event loop until the completion sets finished or the timeout passes.
    QTRY_VERIFY(finished);
    EXPECT_EQ(button->frame(), QRectF(50, 368, 220, 40));
    // Back at -160: button is at y 368 and above's bottom is at 348, so its y is 308.
    EXPECT_EQ(above->frame(), QRectF(40, 308, 240, 40));
}

TEST_F(LayoutTest, AnimationsFinishAtOnceWhenTestsAskForIt) {
    auto* view = add<View>(root.get(), QRectF(0, 0, 10, 10));
    // Global switch: while it is set, animate applies the end values and calls the completion with
    // true before returning. It is cleared right after so the second animation below runs
    // normally.
    setAnimationsFinishImmediately(true);
    bool finished = false;
    animate(
        0.5, 0.2, AnimationOptionCurveEaseOut,
        [&] {
            view->setFrame({0, 100, 10, 10});
            view->setAlpha(0);
        },
        [&](bool done) { finished = done; });
    setAnimationsFinishImmediately(false);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->frame(), QRectF(0, 100, 10, 10));
    EXPECT_EQ(view->alpha(), 0);

    animate(
        10, [&] { view->setAlpha(1); }, [&](bool done) { finished = !done; });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_TRUE(hasRunningAnimations());
    // Jumps running animations to their end values. The completion received true, since finished =
    // !done ended false.
    finishRunningAnimations();
    EXPECT_FALSE(hasRunningAnimations());
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_FALSE(finished);
}

TEST_F(LayoutTest, CompressedFittingHeightOfACellWithAWrappingLabel) {
    // A template cell: a label that wraps at its preferred maximum width, 10 points above and below it,
    // 15 at the sides; its content is measured off screen at the compressed size.
    View cell(QRectF(0, 0, 320, 44));
    auto* content = add<View>(&cell, QRectF(0, 0, 320, 44));
    auto* label = add<WrappingTextView>(content, 0);
    makeConstraints(label, [&](auto& make) {
        make.top.equalTo(content).offset(10);
        make.bottom.equalTo(content).offset(-10);
        make.leading.equalTo(content).offset(15);
        make.trailing.equalTo(content).offset(-15);
    });
    // Preferred width 290 is 320 less the 15-point sides. The expected sizes below imply 10 points
    // per character and 20 per line, so 29 characters fit on a line.
    label->setPreferredMaxLayoutWidth(290);
    const struct {
        int characters;
        QSizeF fitting;
    } cases[] = {{0, {30, 20}},   {10, {130, 40}}, {29, {320, 40}},
                 {30, {320, 60}}, {58, {320, 60}}, {59, {320, 80}}};
    // Traces: 0 characters give a 0 by 0 label, so 30 by 20. 10 characters give 100 by 20, so 130
    // by 40. 29 characters fill one line at 290, so 320 by 40. 30 and 58 characters need two
    // lines, 60 tall, and 59 need three, 80 tall.
    for (const auto& c : cases) {
        label->setCharacters(c.characters);
        EXPECT_EQ(content->systemLayoutSizeFittingSize(kLayoutFittingCompressedSize), c.fitting)
            << c.characters;
    }
    EXPECT_EQ(content->frame(), QRectF(0, 0, 320, 44)); // measuring leaves the frame alone
}

TEST_F(LayoutTest, HeightFollowsTheWidthTheLayoutGivesAWrappingLabel) {
    // 45 characters and no preferred maximum width, so wrapping follows the width the constraints
    // give.
    auto* label = add<WrappingTextView>(root.get(), 45);
    auto* below = add<FixedSizeView>(root.get(), QSizeF(10, 10));
    makeConstraints(label, [&](auto& make) {
        make.top.equalTo(root.get());
        make.leading.equalTo(root.get()).offset(10);
        make.trailing.equalTo(root.get()).offset(-10);
    });
    makeConstraints(below, [&](auto& make) {
        make.top.equalTo(label->bottom());
        make.leading.equalTo(root.get());
    });
    root->layoutIfNeeded();
    // A width of 320 - 20 = 300 fits 30 characters a line, so 45 take two lines, 40 points.
    EXPECT_EQ(label->frame(), QRectF(10, 0, 300, 40));
    EXPECT_EQ(below->frame().y(), 40);

    // Narrowing root to 120 leaves the label 100 wide: 10 characters a line, five lines, 100 tall,
    // and below moves down with it.
    root->setFrame({0, 0, 120, 568});
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame(), QRectF(10, 0, 100, 100));
    EXPECT_EQ(below->frame().y(), 100);
}

TEST_F(LayoutTest, VisualFormatsGiveTheFramesTheyDescribe) {
    // The 300 by 141 container sets the space the cases below are solved in; a, b and c have no
    // intrinsic size, so only the formats size them.
    auto* container = add<View>(root.get(), QRectF(0, 0, 300, 141));
    auto* a = add<FixedSizeView>(container, QSizeF(View::kNoIntrinsicMetric, View::kNoIntrinsicMetric));
    auto* b = add<FixedSizeView>(container, QSizeF(View::kNoIntrinsicMetric, View::kNoIntrinsicMetric));
    auto* c = add<FixedSizeView>(container, QSizeF(View::kNoIntrinsicMetric, View::kNoIntrinsicMetric));
    const QHash<QString, View*> views{{"a", a}, {"b", b}, {"c", c}};
    const struct {
        std::vector<QString> formats;
        QRectF a, b, c;
    } cases[] = {
        {{"H:|[a][b(==a)][c(==a)]|", "V:|-(2)-[a(==30)]-(1)-[b]|", "V:|-(31)-[c]-(110)-|"},
         {0, 2, 100, 30},
         {100, 33, 100, 108},
         {200, 31, 100, 0}},
        {{"H:|-[a(==15)]-[b]-|", "H:|-8@999-[c]-8@999-|", "V:|[a(==30@750)][b(==40@750)]-[c]-|"},
         {8, 0, 15, 30},
         {31, 30, 261, 40},
         {8, 78, 284, 55}},
        {{"H:|-(>=20,==margin@500)-[a(<=side,==150@250)]", "H:[a]-gap-[b(>=80)]|", "H:|[c]|",
          "V:|[a(10)][b(==a)][c(==a)]"},
         {20, 0, 100, 10},
         {140, 10, 160, 10},
         {0, 20, 300, 10}},
    };
    const QHash<QString, double> metrics{{"margin", 10}, {"side", 100}, {"gap", 20}};
    // First case: three equal widths share 300 as 100 each, b's height is 141 - 33 = 108 and c's
    // is 141 - 31 - 110 = 0. Second: the default spacing is 8 at edges and between views, so b
    // starts at 8 + 15 + 8 = 31 and c starts at 30 + 40 + 8 = 78 and ends 8 above 141. Third: the
    // required >= 20 beats margin 10 at 500 and <= side beats 150 at 250, so a is 100 wide at 20
    // and b starts 20 later, at 140.
    for (const auto& testCase : cases) {
        Constraints installed;
        for (const QString& format : testCase.formats) {
            const Constraints made = constraintsWithVisualFormat(format, views, metrics);
            // ASSERT stops the test at any format the parser rejects and names that format.
            ASSERT_FALSE(made.empty()) << format.toStdString();
            installed.insert(installed.end(), made.begin(), made.end());
        }
        LayoutConstraint::activateConstraints(installed);
        root->layoutIfNeeded();
        EXPECT_EQ(a->frame(), testCase.a) << testCase.formats.front().toStdString();
        EXPECT_EQ(b->frame(), testCase.b) << testCase.formats.front().toStdString();
        EXPECT_EQ(c->frame(), testCase.c) << testCase.formats.front().toStdString();
        // The same three views serve every case, so each case's constraints are removed before the
        // next.
        LayoutConstraint::deactivateConstraints(installed);
    }
    // An unknown view name, an unclosed parenthesis, a relation without a value and a format with
    // no view must each give an empty list.
    for (const char* bad : {"H:|[a][x]|", "H:|-(20-[a]|", "V:[a(==)]", "H:|-|"}) {
        // This overload takes no metrics.
        EXPECT_TRUE(constraintsWithVisualFormat(bad, views).empty()) << bad;
    }
}

TEST_F(LayoutTest, HandSetFramesStayBesideConstrainedSiblings) {
    // A grade view at a hand-set frame with star buttons at fixed x, and a constrained label under it.
    auto* grade = add<View>(root.get(), QRectF(66, 45, 65, 10));
    for (int star = 0; star < 5; ++star) {
        // Stars at x 0, 12, 24, 36 and 48.
        add<View>(grade, QRectF(star * 12, 0, 10, 9));
    }
    auto* note = add<FixedSizeView>(root.get(), QSizeF(100, 20));
    makeConstraints(note, [&](auto& make) {
        make.top.equalTo(grade->bottom()).offset(5);
        make.leading.equalTo(grade->leading());
    });
    root->layoutIfNeeded();
    EXPECT_EQ(grade->frame(), QRectF(66, 45, 65, 10));
    EXPECT_EQ(grade->subviews().at(4)->frame(), QRectF(48, 0, 10, 9));
    // note reads grade's hand-set frame: y = 45 + 10 + 5 = 60 and x = 66.
    EXPECT_EQ(note->frame(), QRectF(66, 60, 100, 20));

    // Moving grade by hand is picked up by the next pass: y = 110 + 5 = 115.
    grade->setFrame({70, 100, 65, 10});
    root->layoutIfNeeded();
    EXPECT_EQ(note->frame(), QRectF(70, 115, 100, 20));
}

TEST_F(LayoutTest, ConstraintsAcrossContainersUseTheCommonAncestor) {
    auto* left = add<View>(root.get(), QRectF(10, 100, 100, 100));
    auto* right = add<View>(root.get(), QRectF(200, 50, 100, 300));
    auto* marker = add<FixedSizeView>(left, QSizeF(20, 20));
    auto* follower = add<FixedSizeView>(right, QSizeF(20, 20));
    // marker is centered in the 100 by 100 left view, at 40, 40.
    makeConstraints(marker, [&](auto& make) { make.center.equalTo(left); });
    makeConstraints(follower, [&](auto& make) {
        // This constraint joins views in different containers and ends up on root, their common
        // ancestor; root holds exactly this one and follower holds none.
        make.centerY.equalTo(marker->centerY()).offset(8);
        make.leading.equalTo(right);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(follower->constraints().size(), 0u);
    EXPECT_EQ(root->constraints().size(), 1u);
    EXPECT_EQ(marker->frame(), QRectF(40, 40, 20, 20));
    // marker's center in root coordinates is y 100 + 50 = 150, plus 8 is 158. In right, which
    // starts at y 50, that is 108, so a 20-tall view starts at 98.
    EXPECT_EQ(follower->frame(), QRectF(0, 98, 20, 20));
}

TEST_F(LayoutTest, LayoutSubviewsSeesTheSolvedWidthAndCanRelayout) {
    // As the app's self-sizing cells do: after the base layout, the label's preferred width becomes
    // its width.
    class Cell : public View {
    public:
        WrappingTextView* label = new WrappingTextView(45);
        explicit Cell(View* root) {
            root->addSubview(this);
            addSubview(label);
            // Pinned to root's edges with inset 0, so the cell takes root's size.
            makeConstraints(this, [&](auto& make) { make.edges.equalTo(root).inset(0); });
            makeConstraints(label, [&](auto& make) {
                make.top.equalTo(this);
                make.leading.equalTo(this);
                make.trailing.equalTo(this);
            });
        }
        // The first base pass gives the label its solved width. That width then becomes the wrap
        // width, and the second pass applies the height it yields.
        void layoutSubviews() override {
            View::layoutSubviews();
            label->setPreferredMaxLayoutWidth(label->frame().width());
            View::layoutSubviews();
        }
    };
    auto* cell = new Cell(root.get());
    root->setFrame({0, 0, 200, 300});
    root->layoutIfNeeded();
    // At 200 wide there are 20 characters a line, so 45 characters need three lines, 60 points.
    EXPECT_EQ(cell->label->frame(), QRectF(0, 0, 200, 60));
}

// Notes its superview's size when its own size arrives: with outer views laid out first, that is the
// superview's size after the pass.
class OuterSizeWitness : public View {
public:
    // The superview's size at the moment of the last resize event.
    QSizeF outerSizeSeen;

protected:
    void resizeEvent(QResizeEvent* event) override {
        View::resizeEvent(event);
        outerSizeSeen = superview()->frame().size();
    }
};

// Views nested eight deep, each 5 points inside its superview, resized with the window. A view moved
// deeper or out to the root still finds the views around it at their new sizes, and every frame is
// the one its constraints give.
TEST_F(LayoutTest, FramesAreWrittenOuterViewsFirstAlsoAfterTheHierarchyChanges) {
    // Shown so resize events arrive as frames change, since Qt holds them back for a widget that
    // has not been shown.
    root->show();
    // Ties a view 5 points inside parent on every edge.
    const auto pin = [](View* view, View* parent) {
        makeConstraints(view, [&](auto& make) { make.edges.equalTo(parent).inset(5); });
    };
    std::vector<OuterSizeWitness*> nested;
    View* parent = root.get();
    for (int level = 0; level < 8; ++level) {
        auto* view = add<OuterSizeWitness>(parent);
        pin(view, parent);
        nested.push_back(view);
        parent = view;
    }
    const auto resizeAndCheck = [&](const QSizeF& size) {
        SCOPED_TRACE(::testing::Message() << size.width() << " x " << size.height());
        root->setFrame({QPointF(), size});
        root->layoutIfNeeded();
        for (std::size_t level = 0; level < nested.size(); ++level) {
            const QSizeF outer = nested[level]->superview()->frame().size();
            // Each level is 10 smaller than its superview: at 320 by 568, level 0 is 310 by 558
            // and level 7 is 240 by 488. An outerSizeSeen equal to the final outer size shows that
            // the superview's frame was written before this view's.
            EXPECT_EQ(nested[level]->frame(), QRectF(5, 5, outer.width() - 10, outer.height() - 10)) << level;
            EXPECT_EQ(nested[level]->outerSizeSeen, outer) << level;
        }
    };
    resizeAndCheck({320, 568});
    resizeAndCheck({300, 500});

    // between goes under level 3, and level 4 moves under between and is pinned to it. The list
    // gains between at index 4, so the check covers nine levels.
    auto* between = add<OuterSizeWitness>(nested[3]);
    pin(between, nested[3]);
    between->addSubview(nested[4]);
    pin(nested[4], between);
    nested.insert(nested.begin() + 4, between);
    resizeAndCheck({310, 520});

    // The innermost view moves out to root and is pinned there, so it becomes 310 by 558 and
    // leaves the chain check.
    OuterSizeWitness* innermost = nested.back();
    root->addSubview(innermost);
    pin(innermost, root.get());
    nested.pop_back();
    resizeAndCheck({320, 568});
    EXPECT_EQ(innermost->frame(), QRectF(5, 5, 310, 558));
    EXPECT_EQ(innermost->outerSizeSeen, QSizeF(320, 568));
}

TEST(ViewTest, SubviewOrderTagsAndHitTesting) {
    View root(QRectF(0, 0, 320, 568));
    auto* back = new View(QRectF(0, 0, 320, 568));
    auto* menu = new View(QRectF(0, 30, 320, 538));
    root.addSubview(back);
    root.addSubview(menu);
    menu->setTag(10);
    auto* dim = new View(QRectF(0, 0, 320, 538));
    dim->setTag(11);
    menu->addSubview(dim);
    // Subviews are listed back to front; menu, added last, is in front.
    EXPECT_EQ(root.subviews(), (QList<View*>{back, menu}));
    // viewWithTag finds dim although it is a subview of menu, not of root.
    EXPECT_EQ(root.viewWithTag(11), dim);
    EXPECT_EQ(root.viewWithTag(12), nullptr);
    // The point (10, 100) lies in back, menu and dim; dim, frontmost and deepest, wins.
    EXPECT_EQ(root.hitTest({10, 100}), dim);

    dim->setUserInteractionEnabled(false);
    // A view that ignores interaction is skipped, and its superview answers.
    EXPECT_EQ(root.hitTest({10, 100}), menu);
    dim->setUserInteractionEnabled(true);
    // An alpha this low also takes dim out of hit testing.
    dim->setAlpha(0.005);
    EXPECT_EQ(root.hitTest({10, 100}), menu);
    // y 10 is above menu, which starts at 30, so only back is there.
    EXPECT_EQ(root.hitTest({10, 10}), back);

    // Inserting an existing subview at index 0 moves it to the back instead of adding it twice.
    root.insertSubviewAtIndex(menu, 0);
    EXPECT_EQ(root.subviews(), (QList<View*>{menu, back}));
    root.bringSubviewToFront(menu);
    EXPECT_EQ(root.subviews(), (QList<View*>{back, menu}));
    auto* middle = new View();
    root.insertSubviewAboveSubview(middle, back);
    EXPECT_EQ(root.subviews(), (QList<View*>{back, middle, menu}));
    EXPECT_TRUE(dim->isDescendantOfView(&root));
    // dim sits at 0, 0 in menu, and menu sits at 0, 30 in root.
    EXPECT_EQ(dim->convertPointToView({5, 5}, &root), QPointF(5, 35));
}

TEST(ViewTest, ATouchWhereHitTestAnswersNothingReachesTheViewBeneath) {
    // A menu whose root answers "no view" for itself lets touches in its uncovered strip through.
    class PassThroughView : public View {
    public:
        using View::View;
        // Keeps hits on subviews and answers nullptr where only the view itself is hit.
        View* hitTest(const QPointF& point) override {
            View* hit = View::hitTest(point);
            return hit == this ? nullptr : hit;
        }
    };
    class TouchCounter : public View {
    public:
        using View::View;
        int presses = 0;
        int releases = 0;

    protected:
        void mousePressEvent(QMouseEvent* event) override {
            ++presses;
            // Accepting the press makes this view receive the matching release, which the release
            // count checks.
            event->accept();
        }
        void mouseReleaseEvent(QMouseEvent* /*event*/) override { ++releases; }
    };
    View window(QRectF(0, 0, 320, 568));
    auto* filterBar = new TouchCounter(QRectF(0, 0, 320, 30));
    auto* menu = new PassThroughView(QRectF(0, 0, 320, 568));
    auto* table = new TouchCounter(QRectF(0, 30, 320, 538));
    window.addSubview(filterBar);
    window.addSubview(menu);
    menu->addSubview(table);
    window.show();
    // At y 10 the menu covers the point but table, which starts at y 30, does not, so menu answers
    // nullptr and filterBar beneath it gets both the press and the release.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(filterBar->presses, 1);
    EXPECT_EQ(filterBar->releases, 1);
    // At y 100 table is hit within menu, and filterBar's count stays at 1.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(table->presses, 1);
    EXPECT_EQ(filterBar->presses, 1);
}

TEST(ViewTest, HiddenStaysHiddenAcrossMovesAndRemovedViewsBelongToTheirHolder) {
    View root(QRectF(0, 0, 100, 100));
    root.show();
    // Owned by the unique_ptr, not by root; declared after root, it is destroyed first, after
    // being removed at the end.
    auto holder = std::make_unique<View>(QRectF(0, 0, 10, 10));
    root.addSubview(holder.get());
    EXPECT_TRUE(holder->isVisible());
    holder->setHidden(true);
    // Removal keeps the hidden flag: after re-adding, holder is still not visible.
    holder->removeFromSuperview();
    EXPECT_EQ(holder->superview(), nullptr);
    root.addSubview(holder.get());
    EXPECT_FALSE(holder->isVisible());
    holder->setHidden(false);
    EXPECT_TRUE(holder->isVisible());
    holder->removeFromSuperview();
    // Out of root and never shown by itself, holder is not visible even though it is not hidden.
    EXPECT_FALSE(holder->isVisible());
    EXPECT_TRUE(root.subviews().isEmpty());
}

} // namespace
} // namespace ui
