#pragma once

#include <QObject>
#include <QThreadPool>
#include <functional>

namespace demo {

// Runs slow work (password hashing) on threads of its own, so the thread that answers requests
// stays free, and hands each result back on the thread that owns the pool. Results of work still
// running when the pool goes are dropped.
class WorkerPool : public QObject {
    Q_OBJECT
public:
    // One thread fewer than the machine has cores, so the request thread keeps one.
    WorkerPool();
    ~WorkerPool() override;

    template <typename Result> void run(std::function<Result()> work, std::function<void(Result)> done) {
        _pool.start([this, work = std::move(work), done = std::move(done)]() mutable {
            QMetaObject::invokeMethod(
                this, [done = std::move(done), result = work()]() mutable { done(std::move(result)); },
                Qt::QueuedConnection);
        });
    }

private:
    QThreadPool _pool;
};

} // namespace demo
