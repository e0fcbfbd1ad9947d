#pragma once

#include "platform/ui/core/view.h"
#include "widgets/countdown_clock.h"

#include <functional>
#include <memory>

namespace ui {
class Button;
}

// The "获取验证码" button beside a phone field. A tap runs buttonClicked; after startTiming() the
// title counts 180 seconds down ("请等待179秒" ... "请等待0秒") and taps are ignored until the
// title returns, 181 seconds after the start. Meanwhile the accessibility bus tells the button as
// not enabled, under the name it had, with the seconds as its description (announced as the count
// starts and as it ends, not every second), and the keyboard focus goes on to the next stop.
class VerifyCodeButton : public ui::View {
    Q_OBJECT

public:
    static constexpr qint64 kHoldSeconds = 180;
    static constexpr double kIntrinsicWidth = 120;
    static constexpr double kIntrinsicHeight = 40;

    explicit VerifyCodeButton(const QRectF& frame = {});

    [[nodiscard]] ui::Button* codeButton();
    void setButtonTitle(const QString& title);

    [[nodiscard]] const std::function<void()>& buttonClicked() const { return _buttonClicked; }
    void setButtonClicked(std::function<void()> block) { _buttonClicked = std::move(block); }

    // Starts the countdown; the title first changes one second later.
    void startTiming();
    [[nodiscard]] qint64 holdSeconds() const { return _holdSeconds; }
    [[nodiscard]] bool didStartTiming() const { return _didStartTiming; }

    // The clock the countdown reads (the system clock unless a test sets another).
    void setClock(std::shared_ptr<CountdownClock> clock) { _clock = std::move(clock); }

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    void handleCodeButton();
    void showTitle(const QString& title);
    void setCounting(bool counting);
    void handleScheduledTimer();
    void scheduleNextTick();
    [[nodiscard]] qint64 elapsedSeconds() const;

    ui::Button* _codeButton = nullptr;
    std::function<void()> _buttonClicked;
    qint64 _holdSeconds = 0;
    bool _didStartTiming = false;
    bool _didSetupConstraints = false;
    std::shared_ptr<CountdownClock> _clock = CountdownClock::systemClock();
    qint64 _startedAt = 0;
    std::unique_ptr<CountdownClock::Alarm> _alarm;
};
