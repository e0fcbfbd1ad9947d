/*
 * Runs work on the GUI thread through a queued call on the application object, or on Qt's global
 * thread pool.
 */
#include "platform/foundation/dispatch.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

namespace foundation {

void dispatchMain(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

void dispatchMainAfter(int milliseconds, std::function<void()> work) {
    // Starts the timer from the GUI thread, so it is made and fires there even when called from a
    // pool thread.
    dispatchMain([milliseconds, work = std::move(work)]() mutable {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(work));
    });
}

void dispatchBackground(std::function<void()> work) {
    QThreadPool::globalInstance()->start(std::move(work));
}

bool isMainThread() {
    auto* app = QCoreApplication::instance();
    // False while no application object exists.
    return app != nullptr && QThread::currentThread() == app->thread();
}

} // namespace foundation
