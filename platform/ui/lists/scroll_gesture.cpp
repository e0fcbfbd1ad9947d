/*
 * Watches every mouse event in the application through one filter and turns left-button drags
 * inside scroll views into scroll view drags. A press records the chain of scroll views around the
 * pressed widget and halts their motion. It lets the press through unless the innermost scroll
 * view refuses it. Moves wait until the pointer passes the drag threshold, then pick the scroll
 * view that takes the move's dominant axis, cancel the pressed widget's touch and feed positions
 * to that scroll view. The release ends the drag, and moves and releases are consumed only once a
 * scroll view has taken the drag.
 */
#include "platform/ui/lists/scroll_gesture.h"

#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

namespace ui {

void ScrollGesture::install() {
    // The function-local static makes later calls do nothing; the filter is parented to the
    // application, so it lives as long as the application does.
    static ScrollGesture* gesture = nullptr;
    if (!gesture && qApp) {
        gesture = new ScrollGesture;
        gesture->setParent(qApp);
        qApp->installEventFilter(gesture);
    }
}

bool ScrollGesture::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The same press climbs the parents of a widget that ignores it: only its first stop counts.
        if (!_pressed && mouse->button() == Qt::LeftButton && watched->isWidgetType()) {
            return !pressed(static_cast<QWidget*>(watched), mouse);
        }
        return false;
    }
    case QEvent::MouseMove:
        return _pressed && moved(static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return _pressed && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && released();
    default:
        return false;
    }
}

bool ScrollGesture::pressed(QWidget* widget, const QMouseEvent* event) {
    _candidates.clear();
    View* touchedView = nullptr;
    // The walk collects scroll views innermost first and remembers the first View met before any
    // of them as the touched content.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(w)) {
            _candidates.append(scrollView);
        } else if (!touchedView && _candidates.isEmpty()) {
            touchedView = qobject_cast<View*>(w);
        }
    }
    _pressed = true;
    _touched = widget;
    _dragged = nullptr;
    _pressPosition = event->globalPosition();
    for (const QPointer<ScrollView>& scrollView : std::as_const(_candidates)) {
        if (scrollView) {
            // A press catches a coasting or animating scroll view where it is, as a finger would.
            scrollView->stopScrolling();
        }
    }
    // Only a touch in the content is asked about, not one on the scroll view itself.
    return !touchedView || _candidates.isEmpty() ||
           _candidates.first()->touchesShouldBeginWithEventInContentView(event, touchedView);
}

bool ScrollGesture::moved(const QMouseEvent* event) {
    const QPointF position = event->globalPosition();
    if (!_dragged) {
        const QPointF delta = position - _pressPosition;
        // The larger axis decides: a move of (5, -9) passes the threshold of 8 and counts as
        // upright.
        if (std::max(std::abs(delta.x()), std::abs(delta.y())) < kDragThreshold) {
            return false;
        }
        const bool sideways = std::abs(delta.x()) > std::abs(delta.y());
        QList<ScrollView*> chain;
        for (const QPointer<ScrollView>& scrollView : std::as_const(_candidates)) {
            if (scrollView) {
                chain.append(scrollView);
            }
        }
        _dragged = ScrollView::scrollViewTakingMoveAlong(chain, sideways ? Qt::Horizontal : Qt::Vertical);
        if (!_dragged) {
            // With no taker the moves keep reaching the pressed widget, and the choice is tried
            // again on the next move.
            return false;
        }
        cancelTouch();
        // Dragging starts from the press point, so the first dragTo includes the whole way the
        // pointer has already moved.
        _dragged->beginDragging(_pressPosition);
    }
    _dragged->dragTo(position);
    return true;
}

bool ScrollGesture::released() {
    _pressed = false;
    _candidates.clear();
    if (!_dragged) {
        return false;
    }
    const QPointer<ScrollView> dragged = _dragged;
    _dragged = nullptr;
    dragged->endDragging();
    return true;
}

// What was pressed sees a release far outside itself: no tap, and its highlight goes.
void ScrollGesture::cancelTouch() {
    QWidget* touched = _touched;
    _touched = nullptr;
    if (!touched || touched == _dragged.data()) {
        return;
    }
    const QPointF far(-1e6, -1e6);
    QMouseEvent cancel(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    // The filter is told nothing is pressed while the synthetic release passes through it, or it
    // would take that release for the real one and end the gesture.
    _pressed = false;
    QApplication::sendEvent(touched, &cancel);
    _pressed = true;
}

} // namespace ui
