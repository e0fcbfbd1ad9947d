/*
 * Turns left-button presses into highlight changes and control events, and runs registered actions
 * matched by bitmask. A press starts tracking and highlights; moves track whether the pointer is
 * within the bounds plus kTouchSlop; a release ends tracking and sends TouchUpInside or
 * TouchUpOutside.
 */
#include "platform/ui/controls/control.h"

#include <QMouseEvent>
#include <QPointer>

namespace ui {

Control::Control(const QRectF& frame)
    : View(frame) {}

void Control::addActionForControlEvents(std::function<void()> action, unsigned events) {
    if (action) {
        _actions.push_back({events, std::move(action)});
    }
}

void Control::sendActionsForControlEvents(unsigned events) {
    if (!isEnabled()) {
        return;
    }
    const QPointer<Control> alive(this);
    const std::vector<Action> actions = _actions; // an action may add or remove actions
    for (const Action& action : actions) {
        if (!alive) {
            return;
        }
        // An action registered for TouchDown | TouchUpInside runs for either, and only once per
        // call even when several bits match.
        if ((action.events & events) != 0) {
            action.run();
        }
    }
}

void Control::setSelected(bool selected) {
    _selected = selected;
}

void Control::setHighlighted(bool highlighted) {
    _highlighted = highlighted;
}

unsigned Control::state() const {
    unsigned state = ControlStateNormal;
    if (_highlighted) {
        state |= ControlStateHighlighted;
    }
    if (!isEnabled()) {
        state |= ControlStateDisabled;
    }
    if (_selected) {
        state |= ControlStateSelected;
    }
    return state;
}

bool Control::isInsideForTouch(const QPointF& point) const {
    // Example: a 100x40 control accepts points from (-20,-20) to about (120,60).
    return QRectF(rect()).adjusted(-kTouchSlop, -kTouchSlop, kTouchSlop, kTouchSlop).contains(point);
}

void Control::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        View::mousePressEvent(event);
        return;
    }
    event->accept();
    _tracking = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a quick double tap is a tap of its own.
    mousePressEvent(event);
}

void Control::mouseMoveEvent(QMouseEvent* event) {
    if (!_tracking) {
        View::mouseMoveEvent(event);
        return;
    }
    event->accept();
    const bool inside = isInsideForTouch(event->position());
    // setHighlighted runs only when the pointer crosses the edge, so subclasses redraw on
    // crossings, not on every move.
    if (inside != _highlighted) {
        setHighlighted(inside);
    }
}

void Control::mouseReleaseEvent(QMouseEvent* event) {
    // A release with no tracked press, or from another button, goes to View.
    if (!_tracking || event->button() != Qt::LeftButton) {
        View::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    _tracking = false;
    const bool inside = isInsideForTouch(event->position());
    // Unhighlights before the actions run, so an action sees the control without its highlight.
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

} // namespace ui
