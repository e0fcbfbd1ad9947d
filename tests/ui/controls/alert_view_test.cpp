/*
 * Tests for the alert view and the progress overlay, driven through a real window by the test
 * driver. The fixture shows a navigation stack. Each test creates alerts with new and shows them.
 * It lets the event loop settle, then reads and taps what is on screen through driver helpers such
 * as visibleAlert and tapAlertButton. Tapping a button dismisses an alert, so the alert tests tap
 * until nothing is visible and leave no alert over the next test. The last test covers the message
 * length cap, truncation before a split surrogate pair, show time, and keeping the button inside
 * the window.
 */
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/cpu_time.h"
#include "tests/support/driver/driver.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

// Delegate that records each click as "index:title". It reads the title back from the alert, so
// one string checks both the reported index and the button that index names.
class ClickRecorder : public ui::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(ui::AlertView* alert, int index) override {
        clicks << QStringLiteral("%1:%2").arg(index).arg(alert->buttonTitleAtIndex(index));
    }
    QStringList clicks;
};

// A navigation stack with a pushed screen, in a window.
class AlertViewTest : public ::testing::Test {
protected:
    // Fields are built in declaration order, and navigation reads root while window reads
    // navigation, so the three fields must stay declared in this order.
    AlertViewTest()
        : root(ui::ViewController::create())
        , navigation(ui::ViewController::create<ui::NavigationController>(root))
        , window(driver::showWindow(navigation)) {}

    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    // Members are destroyed in reverse order, so the window goes before the controllers it shows.
    std::unique_ptr<ui::Window> window;
};

TEST_F(AlertViewTest, AlertOutlivesTheScreenThatShowedItAndReportsTheTappedIndex) {
    ClickRecorder recorder;
    // A guarded pointer lets the test see the pushed screen's view destroyed without keeping it
    // alive.
    QPointer<ui::View> pushedView;
    {
        auto pushed = ui::ViewController::create();
        pushedView = pushed->view();
        navigation->pushViewController(pushed, false);
        driver::settle();
        // The alert is shown from inside the pushed screen's scope, and that screen is popped
        // before settling, so the alert must outlive both. The cancel title takes index 0 and the
        // other button index 1, which gives the "1:确定" the recorder expects.
        auto* alert = new ui::AlertView("", QStringLiteral("您确定要拔打%1吗？").arg("400-800"), &recorder,
                                        "取消", {"确定"});
        alert->show();
        navigation->popViewController(false);
    }
    driver::settle();
    EXPECT_TRUE(pushedView.isNull()) << "the popped screen is gone";
    ui::AlertView* alert = driver::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "您确定要拔打400-800吗？");
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_TRUE(alert->isVisible());
    // Tapping the other button reports index 1 with its title and dismisses the alert.
    ASSERT_TRUE(driver::tapAlertButton("确定"));
    EXPECT_EQ(recorder.clicks, QStringList({"1:确定"}));
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(AlertViewTest, AlertsStackNewestOnTopAndCoverLaterViews) {
    (new ui::AlertView("提示", "first", nullptr, "确定"))->show();
    (new ui::AlertView("提示", QString(), nullptr, "确定"))->show();
    // A screen pushed after the alerts still goes beneath them.
    navigation->pushViewController(ui::ViewController::create(), false);
    driver::settle();
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 2);
    ui::AlertView* top = driver::visibleAlert();
    EXPECT_EQ(top->message(), "") << "an alert without a message still shows";
    // The window centre hits a widget whose top-level window is this one, so alerts are placed
    // inside the window rather than in a window of their own.
    EXPECT_EQ(window->childAt(window->width() / 2, window->height() / 2)->window(), window.get());
    // A point near the left edge still lands on the top alert or one of its children. The alert
    // therefore covers the whole window and takes touches from the screen pushed after it.
    QWidget* hit = window->childAt(5, 300);
    EXPECT_TRUE(hit == top || top->isAncestorOf(hit));
    ASSERT_TRUE(driver::tapAlertButton("确定"));
    // Dismissing the top alert leaves the earlier one showing, so alerts leave in last-in,
    // first-out order.
    EXPECT_EQ(driver::visibleAlert()->message(), "first");
    ASSERT_TRUE(driver::tapAlertButton("确定"));
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    // With no alert left, tapAlertButton reports false.
    EXPECT_FALSE(driver::tapAlertButton("确定"));
}

// A view put straight on the window after an alert (a share sheet, a new root) goes beneath it too.
TEST_F(AlertViewTest, AViewAddedToTheWindowAfterAnAlertGoesBeneathIt) {
    (new ui::AlertView("提示", "first", nullptr, "确定"))->show();
    // A full-window view added straight to the window after the alert was shown.
    auto* later = new ui::View(QRectF(0, 0, window->width(), window->height()));
    window->addSubview(later);
    driver::settle();
    ui::AlertView* alert = driver::visibleAlert();
    ASSERT_NE(alert, nullptr);
    QWidget* hit = window->childAt(5, 300);
    EXPECT_TRUE(hit == alert || alert->isAncestorOf(hit));
    ASSERT_TRUE(driver::tapAlertButton("确定"));
}

// Two requests failing together say the same thing once: an alert that nobody waits on and that
// says what one on screen says is not stacked over it. Any other alert stacks.
TEST_F(AlertViewTest, AnAlertSayingWhatOneOnScreenSaysIsShownOnce) {
    ClickRecorder recorder;
    const struct {
        const char* second;
        QString title;
        QString message;
        ui::AlertViewDelegate* delegate;
        QStringList otherButtons;
        // shown is how many alerts should be visible after the second is shown. It is 1 only when
        // the second matches the first in title, message and buttons and has no delegate. Any
        // difference gives 2.
        int shown;
    } cases[] = {
        {"the same", "提示", "当前网络不可达，请检查网络连接", nullptr, {}, 1},
        {"another message", "提示", "服务暂时不可用，请稍后重试", nullptr, {}, 2},
        {"another title", "", "当前网络不可达，请检查网络连接", nullptr, {}, 2},
        {"more buttons", "提示", "当前网络不可达，请检查网络连接", nullptr, {"重试"}, 2},
        {"a delegate waits on it", "提示", "当前网络不可达，请检查网络连接", &recorder, {}, 2},
    };
    // Each case starts with no alert visible because the previous case tapped all of its alerts
    // away.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        (new ui::AlertView("提示", "当前网络不可达，请检查网络连接", nullptr, "确定"))->show();
        // The guarded pointer shows whether a suppressed duplicate is deleted rather than kept
        // hidden.
        const QPointer<ui::AlertView> second(
            new ui::AlertView(c.title, c.message, c.delegate, "确定", c.otherButtons));
        second->show();
        driver::settle();
        EXPECT_EQ(ui::AlertView::visibleAlerts().size(), c.shown);
        if (c.shown == 1) {
            // waitFor keeps the event loop running until the guarded pointer clears.
            EXPECT_TRUE(driver::waitFor([&] { return second.isNull(); }))
                << "an alert not shown is not left behind";
        }
        // Both alerts carry the same "确定" title, so each tap takes the one on top.
        for (int tap = 0; tap < c.shown; ++tap) {
            ASSERT_TRUE(driver::tapAlertButton("确定"));
        }
        EXPECT_EQ(driver::visibleAlert(), nullptr);
    }
    // Once the first has gone, the same alert shows again.
    (new ui::AlertView("提示", "m", nullptr, "确定"))->show();
    ASSERT_TRUE(driver::tapAlertButton("确定"));
    (new ui::AlertView("提示", "m", nullptr, "确定"))->show();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1);
    ASSERT_TRUE(driver::tapAlertButton("确定"));
}

TEST_F(AlertViewTest, DelegateGoneBeforeTheTapIsNotCalled) {
    auto recorder = std::make_unique<ClickRecorder>();
    (new ui::AlertView("提示", "msg", recorder.get(), "确定"))->show();
    // The delegate is destroyed while the alert is still up. The tap must still dismiss the alert
    // without calling the destroyed delegate.
    recorder.reset();
    EXPECT_TRUE(driver::tapAlertButton("确定"));
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

TEST_F(AlertViewTest, ButtonsLieSideBySideForTwoAndInRowsOtherwise) {
    auto* two = new ui::AlertView("提示", "m", nullptr, "取消", {"确定"});
    two->show();
    EXPECT_LT(two->buttonAtIndex(0)->frame().left(), two->buttonAtIndex(1)->frame().left());
    EXPECT_EQ(two->buttonAtIndex(0)->frame().top(), two->buttonAtIndex(1)->frame().top());
    // Dismissing without animation leaves no alert on screen before the three-button alert is
    // built.
    two->dismissWithClickedButtonIndex(0, false);
    auto* three = new ui::AlertView("提示", "m", nullptr, "取消", {"一", "二"});
    three->show();
    // With three buttons, the other buttons stack in order and the cancel button, index 0, comes
    // last at the bottom.
    EXPECT_LT(three->buttonAtIndex(1)->frame().top(), three->buttonAtIndex(2)->frame().top());
    EXPECT_LT(three->buttonAtIndex(2)->frame().top(), three->buttonAtIndex(0)->frame().top());
    three->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertViewTest, ProgressOverlayCoversItsViewUntilAllAreHidden) {
    auto* button = new ui::Button(ui::ButtonType::Custom, {20, 100, 100, 40});
    int taps = 0;
    button->addActionForControlEvents([&] { ++taps; }, ui::ControlEventTouchUpInside);
    root->view()->addSubview(button);
    // Each call adds its own overlay to the view rather than reusing one, so two calls give two
    // overlays.
    ui::ProgressOverlay::showOnView(root->view(), true);
    ui::ProgressOverlay::showOnView(root->view(), true);
    driver::settle();
    const auto overlays = ui::ProgressOverlay::overlaysForView(root->view());
    ASSERT_EQ(overlays.size(), 2);
    // An overlay fills the view's bounds at full opacity.
    EXPECT_EQ(overlays[0]->frame(), root->view()->bounds());
    EXPECT_DOUBLE_EQ(overlays[0]->alpha(), 1);
    driver::tap(button);
    EXPECT_EQ(taps, 0) << "the overlay takes the touch";
    // hideAllForView returns how many overlays it hid: 2 the first time and 0 once none remain.
    EXPECT_EQ(ui::ProgressOverlay::hideAllForView(root->view(), true), 2);
    EXPECT_EQ(ui::ProgressOverlay::hideAllForView(root->view(), true), 0);
    // The overlays may stay in the view while they animate out, so the test waits until none
    // remain before tapping again.
    ASSERT_TRUE(
        driver::waitFor([&] { return root->view()->findChildren<ui::ProgressOverlay*>().isEmpty(); }));
    driver::tap(button);
    EXPECT_EQ(taps, 1);
}

} // namespace

TEST_F(AlertViewTest, AMessageShowsAtMostItsFirstThousandCharactersQuicklyAndTheButtonOnScreen) {
    // The inputs are a long run of one letter, a mixed phrase repeated to about two million
    // characters, and 999 letters followed by an emoji whose two UTF-16 units sit at index 999 and
    // 1000.
    const QString hostile[] = {
        QString(85 * 1024, QLatin1Char('m')),
        QStringLiteral("服务繁忙 please retry later. ").repeated(2 * 1024 * 1024 / 27),
        QString(999, QLatin1Char('a')) + QStringLiteral("😀 and more"),
    };
    for (const QString& message : hostile) {
        auto* alert = new ui::AlertView("提示", message, nullptr, "确定");
        QString shown = message.left(ui::AlertView::kLongestMessage);
        // With the thousand-character cap in the test's name, left() on the third input ends on
        // the emoji's high surrogate at index 999. That unit is chopped, so the expected text is
        // the 999 letters plus the ellipsis.
        if (shown.back().isHighSurrogate()) {
            shown.chop(1);
        }
        ASSERT_EQ(alert->message(), shown + QStringLiteral("…"));
        // CPU time is measured rather than wall time, covering both show and the settle that lays
        // the alert out.
        const cpu_time::Timer timer;
        alert->show();
        driver::settle();
        EXPECT_LT(timer.elapsed(), 1000);
        // The text gives way, so that the button stays on screen.
        ui::Button* button = alert->buttonAtIndex(0);
        // The button's rectangle is mapped into window coordinates and must lie wholly inside the
        // window.
        const QRect onWindow(button->mapTo(window.get(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(window->rect().contains(onWindow)) << onWindow.y() << " in " << window->height();
        ASSERT_TRUE(driver::tapAlertButton("确定"));
        driver::settle();
    }
    // A message of exactly the cap is kept whole, with no ellipsis. This alert is never shown, so
    // it is deleted directly.
    auto* alert = new ui::AlertView("提示", QString(1000, QLatin1Char('a')), nullptr, "确定");
    EXPECT_EQ(alert->message(), QString(1000, QLatin1Char('a')));
    delete alert;
}
