/*
 * Runs a repeating timer in the thread's own event loop, so `fire` runs on this thread at every
 * interval until cancelled.
 */
#include "app/refresh_thread.h"

#include <QTimer>

RefreshThread::RefreshThread(std::chrono::milliseconds interval, std::function<void()> fire)
    : _interval(interval)
    , _fire(std::move(fire)) {
    setObjectName(QStringLiteral("token-refresh"));
}

RefreshThread::~RefreshThread() {
    cancel();
    // Waiting after cancelling keeps the thread from running on after this object and _fire are
    // gone.
    wait();
}

void RefreshThread::cancel() {
    _cancelled = true;
    quit();
}

void RefreshThread::run() {
    // The timer is created inside run(), so it belongs to this thread and its timeouts are
    // delivered here.
    QTimer timer;
    timer.setInterval(_interval);
    QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
        if (!_cancelled) {
            _fire();
        }
    });
    timer.start();
    // A cancel() that came before this point ends run() here without entering the loop.
    if (!_cancelled) {
        exec();
    }
}
