/*
 * Tests the pull-to-load-more control and the pull-to-refresh control on a table of thirty
 * 50-point rows in a 320 by 480 frame. Both are driven by simulated finger drags, and load-more
 * also by wheel notches. The fixture makes animations finish at once in SetUp and restores them in
 * TearDown, so inset and offset changes can be seen right after each call. drag starts at the
 * table's middle and moves to each step as an offset from that start. It ends the drag unless told
 * not to, so tests can check the controls while the finger is still down.
 */
#include "platform/ui/core/animation.h"
#include "platform/ui/lists/load_more_control.h"
#include "platform/ui/lists/refresh_control.h"
#include "platform/ui/lists/table_view.h"

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace ui;

namespace {

// Thirty rows, each reusing a Cell if the table hands one back and otherwise making one.
class ThirtyRows : public TableViewDataSource {
public:
    int tableViewNumberOfRowsInSection(TableView* /*table*/, int /*section*/) override { return 30; }
    TableViewCell* tableViewCellForRowAtIndexPath(TableView* table, const IndexPath& /*path*/) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier("Cell");
        return cell ? cell : new TableViewCell(TableViewCellStyle::Default, "Cell");
    }
};

struct PullFixture : ::testing::Test {
    void SetUp() override {
        setAnimationsFinishImmediately(true);
        table.setFrame({0, 0, 320, 480});
        table.setRowHeight(50);
        table.setDataSource(&rows);
        table.reloadData();
    }
    void TearDown() override { setAnimationsFinishImmediately(false); }

    // A finger drag from the middle of the table by `distance` points (negative: upwards).
    void drag(std::initializer_list<double> steps, bool release = true) {
        const QPointF start(160, 240);
        table.beginDragging(start);
        for (double step : steps) {
            table.dragTo(start + QPointF(0, step));
        }
        if (release) {
            table.endDragging();
        }
    }

    ThirtyRows rows;
    TableView table;
};

} // namespace

TEST_F(PullFixture, LoadMoreFiresOncePerPullPastTheEnd) {
    int loads = 0;
    LoadMoreControl* control = nullptr;
    // control is captured by reference and assigned when this call returns, so it is already set
    // by the time the handler runs.
    control = LoadMoreControl::addToScrollView(&table, [&] {
        ++loads;
        control->stopAnimating(); // as the lists do, at once
    });
    table.setContentOffset(table.maximumContentOffset());
    // The control sits just below the last row: 30 * 50 = 1500.
    EXPECT_EQ(control->frame().top(), 30 * 50);

    // Pulled 40 points (the content follows half the finger): not yet far enough.
    drag({-80}, false);
    EXPECT_EQ(control->text(), LoadMoreControl::kPullText);
    table.endDragging();
    EXPECT_EQ(loads, 0);

    // Pulled past the threshold, wiggling there: one load on release.
    drag({-100, -200, -180, -220, -200}, false);
    EXPECT_EQ(control->text(), LoadMoreControl::kReleaseText);
    EXPECT_EQ(loads, 0);
    table.endDragging();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(control->text(), LoadMoreControl::kPullText);
    // The handler stops at once, so no loading inset is left behind and the offset rests at the
    // end again.
    EXPECT_EQ(table.contentOffset(), table.maximumContentOffset());

    // A fresh pull past the threshold loads again: one load per pull.
    drag({-200});
    EXPECT_EQ(loads, 2);
}

TEST_F(PullFixture, LoadMoreShowsLoadingUntilStopped) {
    int loads = 0;
    LoadMoreControl* control = LoadMoreControl::addToScrollView(&table, [&] { ++loads; });
    table.setContentOffset(table.maximumContentOffset());
    const EdgeInsets before = table.contentInset();
    drag({-200});
    // The second pull comes while the first load is still running and starts no new load, so loads
    // stays 1.
    drag({-200});
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(control->text(), LoadMoreControl::kLoadingText);
    // While loading, the bottom inset grows by the control's height, which keeps the control in
    // view below the rows.
    EXPECT_EQ(table.contentInset().bottom, before.bottom + ListsStyle::kPullControlHeight);
    control->stopAnimating();
    // Stopping restores the exact inset from before the load.
    EXPECT_EQ(table.contentInset(), before);
    EXPECT_EQ(control->text(), LoadMoreControl::kPullText);
}

TEST_F(PullFixture, TheWheelPullsPastTheEndLikeAFinger) {
    int loads = 0;
    LoadMoreControl* control = nullptr;
    control = LoadMoreControl::addToScrollView(&table, [&] {
        ++loads;
        control->stopAnimating();
    });
    table.setContentOffset(table.maximumContentOffset());
    for (int notch = 0; notch < 4; ++notch) {
        // Four notches of -120 each on the vertical axis scroll toward the end of the content,
        // which is already at its maximum, and so pull past it.
        QWheelEvent wheel(QPointF(160, 240), QPointF(160, 240), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&table, &wheel);
    }
    // The load is waited for rather than checked at once, and afterwards the offset returns to the
    // end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return loads == 1; }));
    EXPECT_EQ(table.contentOffset(), table.maximumContentOffset());
}

TEST_F(PullFixture, RefreshControlBeginsOncePerPullAndEnds) {
    auto* refresh = new RefreshControl;
    refresh->setAttributedTitle(AttributedString(QStringLiteral("下拉更新...")));
    table.addSubview(refresh);
    int refreshes = 0;
    refresh->addActionForControlEvents([&] { ++refreshes; }, ControlEventValueChanged);

    drag({100}); // 50 points down: short of the control's height
    EXPECT_EQ(refreshes, 0);
    // The finger goes to 250 and back to 200 and stays down. Refresh begins during the drag, and
    // only once.
    drag({150, 200, 250, 200}, false);
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    table.endDragging();
    // After release, while refreshing, the top inset equals the control's height, which keeps the
    // control in view.
    EXPECT_EQ(table.contentInset().top, ListsStyle::kPullControlHeight);

    refresh->endRefreshing();
    EXPECT_FALSE(refresh->isRefreshing());
    // Ending the refresh removes the inset and returns the content to the top.
    EXPECT_EQ(table.contentInset().top, 0);
    EXPECT_EQ(table.contentOffset().y(), 0);
}
