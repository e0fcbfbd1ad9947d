#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <functional>

namespace demo {

// Runs slow work (password hashing) on threads of its own, so the thread that answers requests
// stays free, and hands each result back on the thread that owns the pool. It holds a bounded
// number of jobs, running and queued, at most one per connection, and at most half of them for
// one client, so a flood can neither queue work without end nor take every place. Results of
// work still running when the pool goes are dropped.
class WorkerPool : public QObject {
    Q_OBJECT
public:
    // Enough for every client of a busy run to wait its turn, few enough that the last one waits
    // well under a second on a machine of a few cores.
    static constexpr int kQueuedJobs = 256;

    // Whom a job is for: the request's connection and its client (remote address).
    struct Caller {
        quint64 connection = 0;
        QString client;
    };

    // By default one thread fewer than the machine has cores, so the request thread keeps one.
    explicit WorkerPool(int threads = defaultThreadCount(), int queuedJobs = kQueuedJobs);
    ~WorkerPool() override;

    [[nodiscard]] static int defaultThreadCount();

    [[nodiscard]] bool hasRoomFor(const Caller& caller) const;
    // Running and queued.
    [[nodiscard]] int jobCount() const { return _jobs; }
    // Starts the work, unless the pool has no room for the caller: false then, and nothing runs.
    // `done` gets the result on the pool's thread.
    template <typename Result>
    [[nodiscard]] bool tryRun(const Caller& caller, std::function<Result()> work,
                              std::function<void(Result)> done) {
        if (!hasRoomFor(caller)) {
            return false;
        }
        admit(caller);
        _pool.start([this, caller, work = std::move(work), done = std::move(done)]() mutable {
            QMetaObject::invokeMethod(
                this,
                [this, caller, done = std::move(done), result = work()]() mutable {
                    release(caller);
                    done(std::move(result));
                },
                Qt::QueuedConnection);
        });
        return true;
    }

private:
    void admit(const Caller& caller);
    void release(const Caller& caller);

    QThreadPool _pool;
    int _capacity;
    int _jobs = 0;
    QSet<quint64> _connections;
    QHash<QString, int> _jobsOfClient;
};

} // namespace demo
