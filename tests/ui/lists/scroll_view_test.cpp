#include "platform/ui/controls/button.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>

using namespace ui;

namespace {

class Recorder : public ScrollViewDelegate {
public:
    void scrollViewWillBeginDragging(ScrollView* /*view*/) override { events.append("begin"); }
    void scrollViewDidEndDraggingWillDecelerate(ScrollView* /*view*/, bool decelerate) override {
        events.append(decelerate ? "end, decelerating" : "end");
    }
    void scrollViewDidEndDecelerating(ScrollView* /*view*/) override { events.append("stopped"); }
    QStringList events;
};

// Answers as told whether a touch in its content goes on, and notes where each began.
class GatekeepingScrollView : public ScrollView {
public:
    bool touchesShouldBeginWithEventInContentView(const QMouseEvent* /*event*/, View* view) override {
        asked.append(view);
        return lets;
    }
    QList<View*> asked;
    bool lets = true;
};

struct ScrollViewTest : ::testing::Test {
    void SetUp() override {
        setAnimationsFinishImmediately(true);
        view.setFrame({0, 0, 320, 480});
        view.setDelegate(&recorder);
    }
    void TearDown() override { setAnimationsFinishImmediately(false); }
    // A quick finger: the moves come faster than a frame, so the release flicks.
    void flick(QPointF by) {
        const QPointF start(160, 240);
        view.beginDragging(start);
        view.dragTo(start + by / 2);
        view.dragTo(start + by);
        view.endDragging();
    }

    ScrollView view;
    Recorder recorder;
};

} // namespace

TEST_F(ScrollViewTest, PagingSettlesOnWholePages) {
    view.setPagingEnabled(true);
    view.setContentSize({320 * 4, 480});
    const struct {
        double dragX;
        double page;
    } drags[] = {
        {-200, 1},  // past half a page
        {-20, 2},   // a short flick still turns
        {30, 1},    // and back
        {-2000, 3}, // pulled past the end: the last page
    };
    for (const auto& drag : drags) {
        flick({drag.dragX, 0});
        EXPECT_EQ(view.contentOffset(), QPointF(drag.page * 320, 0));
    }
    EXPECT_EQ(recorder.events.mid(0, 3), QStringList({"begin", "end, decelerating", "stopped"}));
}

TEST_F(ScrollViewTest, DraggingPastAnEdgeRubberBandsAndBouncesBack) {
    view.setContentSize({320, 1000});
    view.beginDragging({160, 240});
    view.dragTo({160, 340});
    EXPECT_EQ(view.contentOffset().y(), -50); // half of the overdrag
    view.endDragging();
    EXPECT_EQ(view.contentOffset().y(), 0);

    view.setBounces(false);
    view.beginDragging({160, 240});
    view.dragTo({160, 340});
    EXPECT_EQ(view.contentOffset().y(), 0);
    view.endDragging();
    // Content no wider than the view does not move sideways.
    view.beginDragging({160, 240});
    view.dragTo({100, 140});
    EXPECT_EQ(view.contentOffset(), QPointF(0, 100));
    view.endDragging();
}

TEST_F(ScrollViewTest, ContentSizeIsSignalledOnEverySet) {
    QSignalSpy sizes(&view, &ScrollView::contentSizeChanged);
    view.setContentSize({320, 900});
    view.setContentSize({320, 900});
    EXPECT_EQ(sizes.count(), 2);
}

TEST_F(ScrollViewTest, TheWheelScrollsAndEndsLikeADrag) {
    view.setContentSize({320, 2000});
    QWheelEvent wheel(QPointF(160, 240), QPointF(160, 240), QPoint(), QPoint(0, -240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(view.contentOffset().y(), 120);
    EXPECT_EQ(recorder.events, QStringList({"begin"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return recorder.events.size() == 2; }));
    EXPECT_EQ(recorder.events.last(), "end");
}

// Rows sit at half points when a table's rows are fractional; moving the content must not grow them.
TEST_F(ScrollViewTest, ASubviewAtHalfPointsKeepsItsSizeWhileTheContentMoves) {
    auto* row = new View;
    const QRectF frame(0, 10.5, 320, 20.5);
    row->setFrame(frame);
    view.addSubview(row);
    view.setContentSize({320, 2000});
    view.show();
    for (const double offset : {10.0, 11.0, 20.25, 31.0, 30.5, 0.0}) {
        view.setContentOffset({0, offset});
        EXPECT_EQ(row->frame(), frame) << offset;
        EXPECT_LE(std::abs(row->height() - frame.height()), 1) << offset;
    }
}

TEST_F(ScrollViewTest, OnlyABouncingViewTakesADragItsContentDoesNotNeed) {
    // A table nested in a scrolling page, all its rows shown: without bouncing it must leave the drag
    // to the page.
    view.setContentSize({320, 480});
    view.setAlwaysBounceVertical(true);
    view.setAlwaysBounceHorizontal(true);
    EXPECT_TRUE(view.canScrollVertically());
    EXPECT_TRUE(view.canScrollHorizontally());
    view.setBounces(false);
    EXPECT_FALSE(view.canScrollVertically());
    EXPECT_FALSE(view.canScrollHorizontally());
    view.setContentSize({320, 900});
    EXPECT_TRUE(view.canScrollVertically());
}

// A touch in the content asks the scroll view first, with the view touched; a touch on the scroll
// view itself does not ask.
TEST(ScrollViewTouches, ATouchInTheContentGoesOnOnlyWhenTheScrollViewLetsIt) {
    GatekeepingScrollView scroll;
    scroll.setFrame({0, 0, 320, 480});
    auto* button = new Button(ButtonType::Custom, {20, 20, 100, 40});
    int taps = 0;
    button->addActionForControlEvents([&] { ++taps; }, ControlEventTouchUpInside);
    scroll.addSubview(button);
    scroll.show();
    for (const bool lets : {true, false}) {
        SCOPED_TRACE(lets);
        scroll.lets = lets;
        scroll.asked.clear();
        taps = 0;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(scroll.asked, QList<View*>{button});
        EXPECT_EQ(taps, lets ? 1 : 0);
    }
    scroll.asked.clear();
    QTest::mouseClick(&scroll, Qt::LeftButton, {}, QPoint(200, 300));
    EXPECT_TRUE(scroll.asked.isEmpty());
}
