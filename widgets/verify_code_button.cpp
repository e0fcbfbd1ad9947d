#include "widgets/verify_code_button.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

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
    }
    return _codeButton;
}

void VerifyCodeButton::setButtonTitle(const QString& title) {
    codeButton()->setTitleForState(title, ui::ControlStateNormal);
}

void VerifyCodeButton::handleCodeButton() {
    if (_didStartTiming) {
        return;
    }
    if (const auto block = _buttonClicked) {
        block();
    }
}

void VerifyCodeButton::startTiming() {
    _holdSeconds = kHoldSeconds;
    _startedAt = _clock->nowMilliseconds();
    _didStartTiming = true;
    scheduleNextTick();
}

qint64 VerifyCodeButton::elapsedSeconds() const {
    return (_clock->nowMilliseconds() - _startedAt) / kTickMilliseconds;
}

// Wakes at the next whole second after the start, so late or early wake-ups never drift.
void VerifyCodeButton::scheduleNextTick() {
    const qint64 nextTickAt = _startedAt + (elapsedSeconds() + 1) * kTickMilliseconds;
    _alarm = _clock->alarmAfter(nextTickAt - _clock->nowMilliseconds(), [this] { handleScheduledTimer(); });
}

void VerifyCodeButton::handleScheduledTimer() {
    const qint64 elapsed = elapsedSeconds();
    if (elapsed > kHoldSeconds) {
        _alarm.reset();
        _holdSeconds = 0;
        _didStartTiming = false;
        setButtonTitle(kIdleTitle);
        return;
    }
    if (elapsed > 0) {
        _holdSeconds = kHoldSeconds - elapsed;
        setButtonTitle(kCountdownTitle.arg(_holdSeconds));
    }
    scheduleNextTick();
}

QSizeF VerifyCodeButton::intrinsicContentSize() const {
    return {kIntrinsicWidth, kIntrinsicHeight};
}

void VerifyCodeButton::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(codeButton(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
