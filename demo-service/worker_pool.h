#pragma once

#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <functional>

namespace demo {

// Runs slow work (password hashing) on threads of its own, so the thread that answers requests
// stays free, and hands each result back on the thread that owns the pool. It holds a bounded
// number of jobs, running and queued, and at most one job per owner (a connection), so a flood
// cannot queue work without end. Results of work still running when the pool goes are dropped.
class WorkerPool : public QObject {
    Q_OBJECT
public:
    // Enough for every client of a busy run to wait its turn, few enough that the last one waits
    // well under a second on a machine of a few cores.
    static constexpr int kQueuedJobs = 256;

    // By default one thread fewer than the machine has cores, so the request thread keeps one.
    explicit WorkerPool(int threads = defaultThreadCount(), int queuedJobs = kQueuedJobs);
    ~WorkerPool() override;

    [[nodiscard]] static int defaultThreadCount();

    [[nodiscard]] bool hasRoomFor(quint64 owner) const {
        return _jobs < _capacity && !_owners.contains(owner);
    }
    // Starts the work, unless the pool is full or the owner has a job in flight: false then, and
    // nothing runs. `done` gets the result on the pool's thread.
    template <typename Result>
    [[nodiscard]] bool tryRun(quint64 owner, std::function<Result()> work, std::function<void(Result)> done) {
        if (!hasRoomFor(owner)) {
            return false;
        }
        ++_jobs;
        _owners.insert(owner);
        _pool.start([this, owner, work = std::move(work), done = std::move(done)]() mutable {
            QMetaObject::invokeMethod(
                this,
                [this, owner, done = std::move(done), result = work()]() mutable {
                    --_jobs;
                    _owners.remove(owner);
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        });
        return true;
    }

private:
    QThreadPool _pool;
    int _capacity;
    int _jobs = 0;
    QSet<quint64> _owners;
};

} // namespace demo
