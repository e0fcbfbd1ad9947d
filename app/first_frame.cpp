/*
 * Watches a widget for its first paint event and runs an action on the event-loop turn after it.
 * The watcher is a child QObject of the widget, so it is destroyed with the widget, and its
 * pending timer and action go with it.
 */
#include "app/first_frame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , _action(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The zero-length timer lets the paint finish and the frame go out before the action
            // runs. Its context is the watcher, so the call is dropped if the watcher is deleted
            // first.
            QTimer::singleShot(0, this, [this] {
                _action();
                deleteLater();
            });
        }
        // Returning false leaves the paint to the widget itself.
        return false;
    }

private:
    std::function<void()> _action;
};

} // namespace

void afterFirstFrame(QWidget* widget, std::function<void()> action) {
    if (widget) {
        new FirstFrameWatcher(widget, std::move(action));
    }
}
