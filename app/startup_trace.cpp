#include "app/startup_trace.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace startup_trace {

namespace {

// Marks on the first paint, after the frame went out (the next turn of the event loop).
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* widget, QString name)
        : QObject(widget)
        , _name(std::move(name)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                mark(_name);
                deleteLater();
            });
        }
        return false;
    }

private:
    QString _name;
};

} // namespace

bool enabled() {
    static const bool on = qEnvironmentVariableIntValue("QUELLARY_STARTUP_TRACE") == 1;
    return on;
}

void mark(const QString& name) {
    if (!enabled()) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::fprintf(stderr, "startup-trace %s %.3f\n", qPrintable(name),
                 std::chrono::duration<double, std::milli>(now).count());
    std::fflush(stderr);
}

void markFirstFrame(QWidget* widget, const QString& name) {
    if (enabled() && widget) {
        new FirstFrameWatcher(widget, name);
    }
}

} // namespace startup_trace
