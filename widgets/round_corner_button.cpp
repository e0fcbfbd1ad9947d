/*
 * A view wrapping one system button that fills its bounds, rounded and clipped, with setters for
 * title, font, radius and colour scheme. roundCornerButton makes the button lazily, so the
 * constructor, the setters and updateConstraints all act on one instance. The scheme lives only in
 * the button's background and normal-state title colour. Enabling reads the title colour back to
 * decide which scheme to restore. A touch-up inside runs the stored callback when one is set.
 */
#include "widgets/round_corner_button.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kCornerRadius = 10;
} // namespace

RoundCornerButton::RoundCornerButton(const QRectF& frame)
    : ui::View(frame) {
    addSubview(roundCornerButton());
    // Starts in the white scheme, which setButtonEnabled also restores unless the title has been
    // made white.
    setWhiteBGAndOrangeTitle();
}

ui::Button* RoundCornerButton::roundCornerButton() {
    if (!_roundCornerButton) {
        _roundCornerButton = new ui::Button(ui::ButtonType::System);
        _roundCornerButton->titleLabel()->setFont(WidgetStyle::systemFont(WidgetStyle::kButtonTitleFontSize));
        _roundCornerButton->setCornerRadius(kCornerRadius);
        // Clipping keeps the background colour inside the rounded corners.
        _roundCornerButton->setClipsToBounds(true);
        _roundCornerButton->addActionForControlEvents([this] { handleRoundCornerButton(); },
                                                      ui::ControlEventTouchUpInside);
        _roundCornerButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _roundCornerButton;
}

void RoundCornerButton::setButtonTitle(const QString& title) {
    roundCornerButton()->setTitleForState(title, ui::ControlStateNormal);
}

void RoundCornerButton::setOrangeBGAndWhiteTitle() {
    roundCornerButton()->setBackgroundColor(WidgetStyle::orange());
    roundCornerButton()->setTitleColorForState(WidgetStyle::white(), ui::ControlStateNormal);
}

void RoundCornerButton::setWhiteBGAndOrangeTitle() {
    roundCornerButton()->setBackgroundColor(WidgetStyle::white());
    roundCornerButton()->setTitleColorForState(WidgetStyle::orange(), ui::ControlStateNormal);
}

void RoundCornerButton::setTitleFontSize(double size) {
    roundCornerButton()->titleLabel()->setFont(WidgetStyle::systemFont(size));
}

void RoundCornerButton::setButtonCornerRadius(double radius) {
    roundCornerButton()->setCornerRadius(radius);
}

void RoundCornerButton::setButtonEnabled() {
    roundCornerButton()->setEnabled(true);
    // Example: after setOrangeBGAndWhiteTitle the title is white, so enabling brings the orange
    // background back. setButtonDisabled leaves the title colour unchanged, so the scheme set
    // before disabling returns.
    if (roundCornerButton()->titleColorForState(ui::ControlStateNormal) == WidgetStyle::white()) {
        setOrangeBGAndWhiteTitle();
    } else {
        setWhiteBGAndOrangeTitle();
    }
}

void RoundCornerButton::setButtonDisabled() {
    roundCornerButton()->setEnabled(false);
    roundCornerButton()->setBackgroundColor(WidgetStyle::disabledOrange());
}

void RoundCornerButton::handleRoundCornerButton() {
    // The callback is copied before it runs, so a callback that replaces buttonClicked keeps
    // running to its end.
    if (const auto block = _buttonClicked) {
        block();
    }
}

QSizeF RoundCornerButton::intrinsicContentSize() const {
    return {kIntrinsicWidth, kIntrinsicHeight};
}

void RoundCornerButton::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(roundCornerButton(),
                            [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
