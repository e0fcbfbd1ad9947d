#include "platform/ui/accessibility/focus_place.h"

#include "platform/ui/accessibility/busy_stop.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"

#include <QAccessible>

namespace ui {

namespace {

bool isStop(const View* view) {
    return isKeyboardPressable(view) || dynamic_cast<const Responder*>(view) != nullptr;
}

QString nameOnBus(View* view) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QRect rectInWindow(const QWidget* view, const QWidget* window) {
    return {view->mapTo(window, QPoint()), view->size()};
}

} // namespace

FocusPlace::FocusPlace(QWidget* focus) {
    if (View* busy = BusyStop::heldBy(focus)) {
        focus = busy;
    }
    View* nearest = nullptr;
    for (QWidget* widget = focus; widget && !_view; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget)) {
            nearest = nearest ? nearest : view;
            if (isStop(view)) {
                _view = view;
            }
        }
    }
    if (!_view) {
        _view = nearest;
    }
    if (_view) {
        _name = nameOnBus(_view);
        _rect = rectInWindow(_view, _view->window());
        if (!_view->viewController()) {
            for (View* holder = _view->superview(); holder && !holder->viewController();
                 holder = holder->superview()) {
                _holders.append(holder);
            }
        }
    }
}

// The stop that stands where the view stood, the one overlapping its place the most among those of
// its name first; else the one nearest its place within what held it; else the first stop.
View* FocusPlace::standIn(QWidget* window) const {
    const QList<View*> chain = keyboardFocusChain(window);
    View* best = nullptr;
    bool bestNamed = false;
    qint64 bestOverlap = 0;
    for (View* each : chain) {
        const QRect overlap = rectInWindow(each, window) & _rect;
        if (overlap.isEmpty()) {
            continue;
        }
        const bool named = !_name.isEmpty() && nameOnBus(each) == _name;
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (!best || (named && !bestNamed) || (named == bestNamed && area > bestOverlap)) {
            best = each;
            bestNamed = named;
            bestOverlap = area;
        }
    }
    if (best) {
        return best;
    }
    for (const QPointer<View>& holder : _holders) {
        if (holder && holder->window() == window && holder->isVisible()) {
            if (View* nearest = nearestInside(holder, chain)) {
                return nearest;
            }
        }
    }
    return chain.value(0);
}

// The stop of `chain` inside `holder` whose centre lies nearest the centre of the view's place.
View* FocusPlace::nearestInside(const View* holder, const QList<View*>& chain) const {
    View* nearest = nullptr;
    double least = 0;
    for (View* each : chain) {
        if (!holder->isAncestorOf(each)) {
            continue;
        }
        const QPointF apart = QRectF(rectInWindow(each, holder->window())).center() - QRectF(_rect).center();
        const double distance = QPointF::dotProduct(apart, apart);
        if (!nearest || distance < least) {
            nearest = each;
            least = distance;
        }
    }
    return nearest;
}

// The view itself needs only to show: a progress overlay over it for the moment does not matter, it
// is the place the keyboard goes on from.
bool FocusPlace::giveBack(QWidget* window, bool ring) const {
    if (!window) {
        return false;
    }
    if (View* view = _view; view && view->window() == window && view->isVisible()) {
        if (!view->isEnabled() && !dynamic_cast<Responder*>(view)) {
            // A button busy for the moment: it has the focus again once it is enabled.
            BusyStop::hold(view, ring);
            return true;
        }
        if (!isStop(view)) {
            focusWithoutStop(view);
            return true;
        }
        if (focusOn(view, Qt::OtherFocusReason, ring)) {
            return true;
        }
    }
    View* stop = standIn(window);
    return stop && focusOn(stop, Qt::OtherFocusReason, ring);
}

void returnFocusTo(const FocusPlace& place, QWidget* window, bool ring) {
    if (View* layer = window ? topmostModalLayer(window) : nullptr;
        layer && !(place.view() && layer->isAncestorOf(place.view()))) {
        setFocusAfterModalLayer(layer, place);
        noteFocusGiven();
        return;
    }
    place.giveBack(window, ring);
}

} // namespace ui
