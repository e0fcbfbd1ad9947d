/*
 * Paints an on/off switch as a rounded track with a round knob at one end and flips it on a
 * left-button release inside its rect. Its size is fixed by the style constants whatever frame it
 * is given. Each change of state repaints and raises an accessibility state-change event for the
 * checked state.
 */
#include "platform/ui/lists/switch.h"

#include "platform/ui/lists/lists_style.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace ui {

namespace {

constexpr double kKnobInset = 2;

} // namespace

Switch::Switch(const QRectF& frame)
    : Control(QRectF(frame.topLeft(), QSizeF(ListsStyle::kSwitchWidth, ListsStyle::kSwitchHeight)))
    , _onTintColor(ListsStyle::switchOnColor()) {}

// Every turn is told to the bus, whoever turns it, so a listener hears the new state.
void Switch::setOnAnimated(bool on, bool /*animated*/) {
    // The event goes out only on a real change, so setting the same state again only repaints. The
    // `animated` flag has no effect on the result.
    const bool turned = on != _on;
    _on = on;
    update();
    if (turned) {
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void Switch::setOnTintColor(const QColor& color) {
    _onTintColor = color;
    update();
}

QSizeF Switch::intrinsicContentSize() const {
    return {ListsStyle::kSwitchWidth, ListsStyle::kSwitchHeight};
}

void Switch::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    const QRectF track(0, 0, ListsStyle::kSwitchWidth, ListsStyle::kSwitchHeight);
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(_on ? _onTintColor : ListsStyle::switchOffColor());
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 2 * kKnobInset;
    // The knob sits kKnobInset from the right end when on and from the left end when off; for a 50
    // by 30 track the knob is 26 across and its left edge is at 22 when on, 2 when off.
    const double left = _on ? track.width() - knob - kKnobInset : kKnobInset;
    painter.setBrush(ListsStyle::switchKnobColor());
    painter.drawEllipse(QRectF(left, kKnobInset, knob, knob));
}

void Switch::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    if (tapped && isEnabled()) {
        // The state is flipped before the action is sent, so ValueChanged handlers read the new
        // value.
        setOnAnimated(!_on, true);
    }
    Control::mouseReleaseEvent(event);
    if (tapped) {
        sendActionsForControlEvents(ControlEventValueChanged);
    }
}

} // namespace ui
