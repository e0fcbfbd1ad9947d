/*
 * Tests tap gesture recognizers and shake delivery. A tap recognizer fires only when its view
 * takes touches, reports Ended with a location in view coordinates, and returns to Possible. A
 * press that moves away does not count as a tap. Shakes come from the Ctrl+Shift+S shortcut, from
 * driver::shake, or from tapping a view passed to shakeOnTap. They reach only the screen on top of
 * the navigation stack, and ShakeScreen records each began and ended call.
 */
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/shake.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class ShakeScreen : public ui::ViewController, public ui::MotionResponder {
public:
    void motionBeganWithEvent(ui::EventSubtype motion, const ui::MotionEvent& /*event*/) override {
        calls << (motion == ui::EventSubtype::MotionShake ? "began shake" : "began");
    }
    void motionEndedWithEvent(ui::EventSubtype motion, const ui::MotionEvent& /*event*/) override {
        calls << (motion == ui::EventSubtype::MotionShake ? "ended shake" : "ended");
    }
    QStringList calls;
};

TEST(TapGestureRecognizerTest, ActsOnATapOnlyWhenTheViewTakesTouches) {
    auto screen = ui::ViewController::create();
    auto* label = new ui::Label({20, 100, 120, 30});
    label->setText(QStringLiteral("更多"));
    auto* inner = new ui::View({0, 0, 20, 20}); // a subview that does not handle the touch
    label->addSubview(inner);
    screen->view()->addSubview(label);
    QList<ui::GestureRecognizerState> states;
    QPointF where;
    auto* tap = new ui::TapGestureRecognizer([&](ui::TapGestureRecognizer* recognizer) {
        states << recognizer->state();
        where = recognizer->locationInView(label);
    });
    tap->addToView(label);
    const auto window = driver::showWindow(screen);

    driver::tap(label);
    EXPECT_TRUE(states.isEmpty()) << "labels take no touches by default";
    label->setUserInteractionEnabled(true);
    driver::tap(label);
    // A tap on the inner subview, which handles no touches, still fires the label's recognizer.
    driver::tap(inner);
    EXPECT_EQ(states, QList<ui::GestureRecognizerState>(
                          {ui::GestureRecognizerState::Ended, ui::GestureRecognizerState::Ended}));
    // The last tap hit the centre of the 20 by 20 inner view, which is (10, 10) in label
    // coordinates.
    EXPECT_EQ(where, QPointF(10, 10));
    EXPECT_EQ(tap->state(), ui::GestureRecognizerState::Possible);

    // A touch that moves away is not a tap.
    QWindow* handle = window->windowHandle();
    const QPoint start = label->mapTo(window.get(), QPoint(10, 10));
    // The press at (10, 10) moves 60 points away and is released 2 points from its start. Because
    // of the move it is not a tap, and the count stays at 2.
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    QTest::mouseMove(handle, start + QPoint(60, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(2, 0));
    EXPECT_EQ(states.size(), 2);
}

TEST(ShakeTest, ReachesTheScreenOnTopOrItsNearestResponder) {
    auto bottom = ui::ViewController::create<ShakeScreen>();
    auto navigation = ui::ViewController::create<ui::NavigationController>(bottom);
    const auto window = driver::showWindow(navigation);
    ui::Shake::installShortcut();
    // Installing the shortcut twice must still give exactly one began/ended pair per key press.
    ui::Shake::installShortcut();

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(bottom->calls, QStringList({"began shake", "ended shake"}));

    auto top = ui::ViewController::create<ShakeScreen>();
    navigation->pushViewController(top, false);
    driver::settle();
    driver::shake();
    EXPECT_EQ(top->calls.size(), 2);
    // After the push, the new top screen gets the shake and the bottom screen gets nothing more.
    EXPECT_EQ(bottom->calls.size(), 2) << "a screen below the top hears nothing";

    // A screen that is no responder passes the shake up to its parents; here there is none.
    navigation->pushViewController(ui::ViewController::create(), false);
    driver::settle();
    // The top screen is a plain controller, not a responder, and has no parent to pass to, so
    // shake returns null.
    EXPECT_EQ(ui::Shake::shake(), nullptr);
}

// The desktop's click on a picture stands for the phone's motion, as the shortcut does.
TEST(ShakeTest, ATapOnAViewMadeToShakeShakesTheScreenOnTop) {
    auto screen = ui::ViewController::create<ShakeScreen>();
    auto* picture = new ui::ImageView(QRectF(110, 200, 100, 100));
    screen->view()->addSubview(picture);
    auto* beside = new ui::ImageView(QRectF(110, 320, 100, 100));
    screen->view()->addSubview(beside);
    ui::Shake::shakeOnTap(picture);
    const auto window = driver::showWindow(ui::ViewController::create<ui::NavigationController>(screen));

    // shakeOnTap turns on touch handling and a pointing-hand cursor for the picture.
    EXPECT_TRUE(picture->isUserInteractionEnabled());
    EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
    // The neighbouring image was not passed to shakeOnTap, so tapping it sends no shake.
    driver::tap(beside);
    EXPECT_TRUE(screen->calls.isEmpty());
    driver::tap(picture);
    EXPECT_EQ(screen->calls, QStringList({"began shake", "ended shake"}));
}

} // namespace
