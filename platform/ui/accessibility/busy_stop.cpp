/*
 * Keeps the keyboard place of a stop that went disabled while it had the focus. hold() finds the
 * stop's screen, records stop and screen in one shared Waiting filter and moves the focus to the
 * screen. Once the stop is enabled again, the filter hands the focus back, but only if the screen
 * still has it. One stop is held at a time: holding another stops watching the first.
 */
#include "platform/ui/accessibility/busy_stop.h"

#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/core/view.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace ui {

namespace {

// The view of the screen that holds `view`, else its window.
View* screenOf(View* view) {
    View* screen = view;
    // Climbs to the first view that has a view controller; with none, the loop ends on the topmost
    // view of the window.
    for (View* each = view; each; each = each->superview()) {
        screen = each;
        if (each->viewController()) {
            break;
        }
    }
    return screen;
}

// Waits on the held stop: gives it the focus back once it is enabled while its screen still holds it.
class Waiting : public QObject {
public:
    static Waiting& shared() {
        // Made on first use and parented to the application, so it lives as long as the
        // application does.
        static auto* waiting = new Waiting(qApp);
        return *waiting;
    }

    void hold(View* stop, View* holder, bool ring) {
        // Only one stop is watched, so a new hold stops watching the former one.
        if (_stop) {
            _stop->removeEventFilter(this);
        }
        _stop = stop;
        _holder = holder;
        _ring = ring;
        stop->installEventFilter(this);
    }

    [[nodiscard]] View* heldBy(const QWidget* focus) const {
        // Both fields are QPointers, so a deleted stop or screen reads as null and this answers
        // nullptr.
        return _stop && _holder && focus == _holder ? _stop.data() : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the change that leaves the stop enabled ends the wait; other events pass through
        // untouched.
        if (watched == _stop && event->type() == QEvent::EnabledChange && _stop->isEnabled()) {
            View* stop = _stop;
            stop->removeEventFilter(this);
            // Cleared before the focus check, so the wait ends even when the focus has moved on.
            _stop = nullptr;
            // The focus goes back only if the screen kept it meanwhile and the stop still shows.
            if (_holder && QApplication::focusWidget() == _holder && stop->isVisible()) {
                focusOn(stop, Qt::OtherFocusReason, _ring);
            }
        }
        // The event is never swallowed, so the stop still handles its own enable change.
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;

    QPointer<View> _stop;
    QPointer<View> _holder;
    bool _ring = false;
};

} // namespace

void BusyStop::hold(View* stop, bool ring) {
    View* holder = screenOf(stop);
    Waiting::shared().hold(stop, holder, ring);
    // Moves the focus off the disabled stop onto its screen, which holds the place.
    focusWithoutStop(holder);
}

View* BusyStop::heldBy(const QWidget* focus) {
    return Waiting::shared().heldBy(focus);
}

} // namespace ui
