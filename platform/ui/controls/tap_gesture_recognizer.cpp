/*
 * Watches mouse events on one view through an event filter. A left press followed by a left
 * release inside the view, without moving more than kMaximumMovement points from the press, runs
 * the action once. A press starts tracking, a move too far stops it, and the release either fires
 * the action or just ends tracking. Events it acts on while tracking are consumed, so the view
 * does not also get them.
 */
#include "platform/ui/controls/tap_gesture_recognizer.h"

#include "platform/ui/core/view.h"

#include <QLineF>
#include <QMouseEvent>

namespace ui {

TapGestureRecognizer::TapGestureRecognizer(Action action)
    : _action(std::move(action)) {}

void TapGestureRecognizer::addToView(View* view) {
    // Adding to another view stops watching the old one, so only one view is ever watched.
    if (_view) {
        _view->removeEventFilter(this);
    }
    _view = view;
    setParent(view);
    view->installEventFilter(this);
}

void TapGestureRecognizer::setShouldReceiveTouch(std::function<bool(View*)> shouldReceive) {
    _shouldReceive = std::move(shouldReceive);
}

QPointF TapGestureRecognizer::locationInView(const View* view) const {
    return _view ? _view->convertPointToView(_location, view) : QPointF();
}

QPointF TapGestureRecognizer::positionInView(const QMouseEvent& event) const {
    // The global position is mapped into the widget, then shifted by the bounds' origin, so it is
    // in the same coordinates that hitTest and bounds().contains use.
    return _view->mapFromGlobal(event.globalPosition()) + _view->bounds().topLeft();
}

bool TapGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
    // A view being destroyed is only a QWidget by now (Qt still sends it leave events): not a view to ask.
    auto* view = qobject_cast<View*>(watched);
    if (!view || view != _view || !_enabled || !view->isUserInteractionEnabled()) {
        return false;
    }
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseMove) {
        return false;
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        if (mouse->button() != Qt::LeftButton) {
            return false;
        }
        const QPointF position = positionInView(*mouse);
        if (_shouldReceive) {
            View* touched = _view->hitTest(position);
            // When the hit test finds nothing, the view itself is offered to the check.
            if (!_shouldReceive(touched ? touched : _view.data())) {
                return false;
            }
        }
        _tracking = true;
        _start = position;
        return true;
    }
    if (!_tracking) {
        return false;
    }
    const QPointF position = positionInView(*mouse);
    if (type == QEvent::MouseMove) {
        // Example: a press at (5, 5) and a move to (12, 13) are about 10.6 points apart, which is
        // over 10, so tracking stops and the release will not fire.
        if (QLineF(_start, position).length() > kMaximumMovement) {
            _tracking = false;
        }
        return true;
    }
    _tracking = false;
    if (mouse->button() != Qt::LeftButton || !_view->bounds().contains(position)) {
        return true;
    }
    _location = position;
    _state = GestureRecognizerState::Ended;
    // The action may destroy the recogniser, for instance with its view; the QPointer tells
    // whether resetting the state to Possible is still allowed.
    const QPointer<TapGestureRecognizer> alive(this);
    _action(this);
    if (alive) {
        _state = GestureRecognizerState::Possible;
    }
    return true;
}

} // namespace ui
