/*
 * Implements the countdown button. A tap calls the client's callback unless a countdown is
 * running. startTiming records the start time from the injected clock, marks the button as
 * counting and sets an alarm for the next whole second. Each alarm recomputes the elapsed seconds
 * from the clock and updates the title. Once more than kHoldSeconds have passed, it restores the
 * idle title and ends counting. The accessibility traits and hint are lambdas that read
 * _didStartTiming and _holdSeconds, so setCounting only has to raise change events.
 */
#include "widgets/verify_code_button.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

#include <QAccessible>

namespace {
constexpr qint64 kTickMilliseconds = 1000;
constexpr double kExtraSideInset = 10;
const QString kIdleTitle = QStringLiteral("获取验证码");
const QString kCountdownTitle = QStringLiteral("请等待%1秒");
} // namespace

VerifyCodeButton::VerifyCodeButton(const QRectF& frame)
    : ui::View(frame) {
    addSubview(codeButton());
}

ui::Button* VerifyCodeButton::codeButton() {
    // Created lazily. The constructor's addSubview call creates it, and every later call returns
    // that same pointer.
    if (!_codeButton) {
        _codeButton = new ui::Button(ui::ButtonType::Custom);
        _codeButton->setBackgroundColor(WidgetStyle::codeButtonGray());
        _codeButton->setTitleColorForState(WidgetStyle::white(), ui::ControlStateNormal);
        _codeButton->setTitleForState(kIdleTitle, ui::ControlStateNormal);
        _codeButton->titleLabel()->setFont(WidgetStyle::systemFont(WidgetStyle::kCodeButtonTitleFontSize));
        ui::EdgeInsets insets = _codeButton->contentEdgeInsets();
        insets.left += kExtraSideInset;
        insets.right += kExtraSideInset;
        _codeButton->setContentEdgeInsets(insets);
        _codeButton->addActionForControlEvents([this] { handleCodeButton(); }, ui::ControlEventTouchUpInside);
        _codeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        // To a listener the button keeps its name while it counts; the seconds are its description,
        // and it is not enabled then, as its taps are ignored. The seconds are told as the count
        // starts and the end as it ends, not each second.
        ui::setAccessibilityLabel(_codeButton, kIdleTitle);
        ui::setAccessibilityTraits(_codeButton, [this] {
            return _didStartTiming ? unsigned(ui::AccessibilityTraitNotEnabled) : ui::AccessibilityTraitNone;
        });
        ui::setAccessibilityHint(
            _codeButton, [this] { return _didStartTiming ? kCountdownTitle.arg(_holdSeconds) : QString(); });
    }
    return _codeButton;
}

void VerifyCodeButton::setButtonTitle(const QString& title) {
    if (ui::accessibilityLabel(codeButton()) != title) {
        ui::setAccessibilityLabel(codeButton(), title);
    }
    showTitle(title);
}

// Changes only the visible title, not the accessibility label, so the per-second countdown text
// does not rename the button for listeners.
void VerifyCodeButton::showTitle(const QString& title) {
    codeButton()->setTitleForState(title, ui::ControlStateNormal);
}

// The keyboard goes on to the next stop while the button counts.
void VerifyCodeButton::setCounting(bool counting) {
    _didStartTiming = counting;
    QAccessibleEvent told(codeButton(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&told);
    // Only the disabled flag is marked as changed. Listeners read the new value from the traits
    // lambda, which follows _didStartTiming.
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(codeButton(), changed);
    QAccessible::updateAccessibility(&event);
    if (counting) {
        ui::passFocusOn(codeButton());
    }
}

void VerifyCodeButton::handleCodeButton() {
    if (_didStartTiming) {
        return;
    }
    // Calls a copy of the callback, so a callback that replaces itself through setButtonClicked
    // does not destroy the function while it is running.
    if (const auto block = _buttonClicked) {
        block();
    }
}

void VerifyCodeButton::startTiming() {
    // Reset before setCounting announces the hint, so the first description reads 180 seconds.
    _holdSeconds = kHoldSeconds;
    _startedAt = _clock->nowMilliseconds();
    setCounting(true);
    scheduleNextTick();
}

qint64 VerifyCodeButton::elapsedSeconds() const {
    return (_clock->nowMilliseconds() - _startedAt) / kTickMilliseconds;
}

// Wakes at the next whole second after the start, so late or early wake-ups never drift.
void VerifyCodeButton::scheduleNextTick() {
    // Example: started at 0 and now 2350 ms, so elapsed is 2, the next tick is at 3000 and the
    // alarm is set for 650 ms.
    const qint64 nextTickAt = _startedAt + (elapsedSeconds() + 1) * kTickMilliseconds;
    _alarm = _clock->alarmAfter(nextTickAt - _clock->nowMilliseconds(), [this] { handleScheduledTimer(); });
}

void VerifyCodeButton::handleScheduledTimer() {
    const qint64 elapsed = elapsedSeconds();
    // At 180000 ms elapsed is 180, which still shows "请等待0秒". Only from 181000 ms does the idle
    // title return.
    if (elapsed > kHoldSeconds) {
        _alarm.reset();
        _holdSeconds = 0;
        setButtonTitle(kIdleTitle);
        setCounting(false);
        return;
    }
    // Elapsed is 0 only when an alarm fires before the first whole second. In that case the title
    // stays and the tick is rescheduled.
    if (elapsed > 0) {
        _holdSeconds = kHoldSeconds - elapsed;
        showTitle(kCountdownTitle.arg(_holdSeconds));
    }
    scheduleNextTick();
}

QSizeF VerifyCodeButton::intrinsicContentSize() const {
    return {kIntrinsicWidth, kIntrinsicHeight};
}

void VerifyCodeButton::updateConstraints() {
    // The guard adds the edge constraints only once, although the layout system may call this
    // method many times.
    if (!_didSetupConstraints) {
        ui::makeConstraints(codeButton(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
