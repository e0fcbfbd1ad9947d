/*
 * Tests VerifyCodeButton against a FakeCountdownClock, so time passes only when a test advances,
 * stalls or fires it. The fixture installs accessibility and places the button. It gives the
 * button the clock and a tap handler that counts taps and starts the countdown only while
 * phoneEntered is true, acting as the owning screen. Tests read the normal-state title,
 * didStartTiming, holdSeconds, the accessibility node and the clock's pending alarms. The last
 * test uses the system clock with real time.
 */
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/font.h"
#include "platform/ui/controls/label.h"
#include "tests/support/driver/driver.h"
#include "tests/widgets/fake_countdown_clock.h"
#include "tests/widgets/widget_host.h"
#include "widgets/verify_code_button.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

const QString kIdleTitle = QStringLiteral("获取验证码");

QString countdownTitle(int seconds) {
    return QStringLiteral("请等待%1秒").arg(seconds);
}

class VerifyCodeButtonTest : public ::testing::Test {
protected:
    VerifyCodeButtonTest() {
        ui::installAccessibility();
        button = host.place(new VerifyCodeButton, [&](ui::ConstraintMaker& make) {
            make.left.equalTo(host.root()).offset(20);
            make.top.equalTo(host.root()).offset(40);
        });
        button->setClock(clock);
        button->setButtonClicked([this] {
            ++taps;
            if (phoneEntered) {
                button->startTiming();
            }
        });
    }

    [[nodiscard]] QString title() const {
        return button->codeButton()->titleForState(ui::ControlStateNormal);
    }
    // An ASSERT failing here returns from this helper only; the calling test goes on.
    void tap() { ASSERT_TRUE(driver::tap(button)); }

    WidgetHost host;
    std::shared_ptr<FakeCountdownClock> clock = std::make_shared<FakeCountdownClock>();
    VerifyCodeButton* button = nullptr;
    int taps = 0;
    bool phoneEntered = true;
};

TEST_F(VerifyCodeButtonTest, LightGreyButtonWithWhite16PointTitleAt120By40) {
    ui::Button* inner = button->codeButton();
    EXPECT_EQ(button->frame().size(), QSizeF(120, 40));
    EXPECT_EQ(inner->frame(), QRectF(0, 0, 120, 40));
    EXPECT_EQ(inner->buttonType(), ui::ButtonType::Custom);
    EXPECT_EQ(inner->backgroundColor(), ui::Color::colorWithRedGreenBlueAlpha(0.85, 0.85, 0.86, 1.0));
    EXPECT_EQ(inner->titleColorForState(ui::ControlStateNormal), ui::Color::whiteColor());
    EXPECT_EQ(title(), kIdleTitle);
    EXPECT_DOUBLE_EQ(ui::Font::pointSize(inner->titleLabel()->font()), 16);
    const ui::EdgeInsets insets = inner->contentEdgeInsets();
    EXPECT_DOUBLE_EQ(insets.left, 10);
    EXPECT_DOUBLE_EQ(insets.right, 10);
}

TEST_F(VerifyCodeButtonTest, TapWithoutStartingLeavesTheButtonIdle) {
    phoneEntered = false; // the owner shows its alert instead
    tap();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->didStartTiming());
    // Without startTiming, advancing the clock changes nothing, and the next tap reaches the
    // handler again.
    clock->advance(5000);
    EXPECT_EQ(title(), kIdleTitle);
    tap();
    EXPECT_EQ(taps, 2);
}

// To a screen reader the counting button keeps its name (the name Qt announces when it changes), so it
// is not announced anew each second: the seconds are its description. It tells itself not enabled and
// offers no press while taps are ignored.
TEST_F(VerifyCodeButtonTest, CountsDownFrom179AndReturnsAfter181SecondsKeepingItsNameOnTheBus) {
    ui::Button* inner = button->codeButton();
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(inner);
    ASSERT_NE(node, nullptr);
    const auto offersPress = [node] {
        QAccessibleActionInterface* actions = node->actionInterface();
        return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    };
    EXPECT_TRUE(offersPress());
    tap();
    ASSERT_TRUE(button->didStartTiming());
    EXPECT_EQ(button->holdSeconds(), 180);
    // The seconds are its description from the start of the count, before the title shows them.
    struct Step {
        qint64 atMilliseconds;
        QString title;
        bool counting;
        QString description;
    };
    // Times are milliseconds since the tap. The title stays idle until the first whole second,
    // then shows 180 minus the whole seconds elapsed: 1500 gives 179, 90000 gives 90. It reads 0
    // from 180000 to 180999 and turns idle at 181000, the 181 seconds of the test name.
    const Step steps[] = {
        {0, kIdleTitle, true, countdownTitle(180)},
        {999, kIdleTitle, true, countdownTitle(180)},
        {1000, countdownTitle(179), true, countdownTitle(179)},
        {1500, countdownTitle(179), true, countdownTitle(179)},
        {2000, countdownTitle(178), true, countdownTitle(178)},
        {90000, countdownTitle(90), true, countdownTitle(90)},
        {180000, countdownTitle(0), true, countdownTitle(0)},
        {180999, countdownTitle(0), true, countdownTitle(0)},
        {181000, kIdleTitle, false, QString()},
    };
    qint64 now = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.atMilliseconds);
        // Advances by the difference from the previous step, so the steps must be in increasing
        // time order.
        clock->advance(step.atMilliseconds - now);
        now = step.atMilliseconds;
        EXPECT_EQ(title(), step.title);
        EXPECT_EQ(button->didStartTiming(), step.counting);
        EXPECT_EQ(node->text(QAccessible::Name), kIdleTitle);
        EXPECT_EQ(inner->accessibleName(), kIdleTitle);
        EXPECT_EQ(node->text(QAccessible::Description), step.description);
        EXPECT_EQ(bool(node->state().disabled), step.counting);
        EXPECT_EQ(offersPress(), !step.counting);
    }
    // Once idle, no alarm is left on the clock, and the next tap reaches the handler and starts a
    // new count.
    EXPECT_EQ(clock->pendingAlarms(), 0u);
    tap();
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(button->didStartTiming());
}

TEST_F(VerifyCodeButtonTest, TapsDuringTheCountdownNeitherCallNorRestart) {
    tap();
    // 50 s pass, then two taps. One more second gives 51 elapsed and 180 − 51 = 129, so the first
    // count went on and was not restarted.
    clock->advance(50000);
    tap();
    tap();
    EXPECT_EQ(taps, 1);
    clock->advance(1000);
    EXPECT_EQ(title(), countdownTitle(129));
}

TEST_F(VerifyCodeButtonTest, LateTicksShowTheTimeLeftFromTheDeadline) {
    tap();
    // stall moves time without firing alarms; fireDue then fires the one due. The time left comes
    // from the deadline, not from counting ticks: 100500 ms in shows 180 − 100 = 80, and
    // holdSeconds follows it. The tick 500 ms later, at 101000, shows 79.
    clock->stall(100500); // the event loop was busy
    EXPECT_EQ(title(), kIdleTitle);
    clock->fireDue();
    EXPECT_EQ(title(), countdownTitle(80));
    EXPECT_EQ(button->holdSeconds(), 80);
    clock->advance(500);
    EXPECT_EQ(title(), countdownTitle(79));

    // Stalling well past the deadline makes the next fired tick end the count and go straight to
    // idle.
    clock->stall(200000);
    clock->fireDue();
    EXPECT_EQ(title(), kIdleTitle);
    EXPECT_FALSE(button->didStartTiming());
    tap();
    EXPECT_EQ(taps, 2);
}

TEST_F(VerifyCodeButtonTest, ClosingTheScreenDuringTheCountdownCancelsItsTicks) {
    tap();
    clock->advance(3000);
    ASSERT_EQ(clock->pendingAlarms(), 1u);
    // Deleting the button must drop its pending alarm, so advancing 200 s afterwards has nothing
    // to fire.
    delete button;
    EXPECT_EQ(clock->pendingAlarms(), 0u);
    clock->advance(200000);
}

TEST(SystemCountdownClockTest, AlarmsWakeAfterTheirDelayUnlessDestroyed) {
    const auto clock = CountdownClock::systemClock();
    const qint64 start = clock->nowMilliseconds();
    bool cancelledWoke = false;
    bool kept = false;
    // alarmAfter returns a handle. Resetting it before 5 ms cancels that alarm, while the 30 ms
    // alarm kept in `alarm` wakes no earlier than its delay.
    auto cancelled = clock->alarmAfter(5, [&] { cancelledWoke = true; });
    const auto alarm = clock->alarmAfter(30, [&] { kept = true; });
    cancelled.reset();
    ASSERT_TRUE(driver::waitFor([&] { return kept; }));
    EXPECT_GE(clock->nowMilliseconds() - start, 30);
    EXPECT_FALSE(cancelledWoke);
}

} // namespace
