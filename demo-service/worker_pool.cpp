/*
 * Counts the pool's jobs so tryRun can refuse work: admit() adds a caller to the total, to the set
 * of busy connections and to its client's count, and release() undoes each of these when the
 * result comes back.
 */
#include "demo-service/worker_pool.h"

#include <QThread>

namespace demo {

WorkerPool::WorkerPool(int threads, int queuedJobs)
    : _capacity(threads + queuedJobs) {
    _pool.setMaxThreadCount(threads);
}

WorkerPool::~WorkerPool() {
    _pool.clear();
    _pool.waitForDone();
}

int WorkerPool::defaultThreadCount() {
    return std::max(1, QThread::idealThreadCount() - 1);
}

bool WorkerPool::hasRoomFor(const Caller& caller) const {
    // With the default 256 queued jobs and, say, 7 threads, capacity is 263, so one client may
    // hold at most 131 jobs (263 / 2, rounded down).
    return _jobs < _capacity && !_connections.contains(caller.connection) &&
           _jobsOfClient.value(caller.client) < _capacity / 2;
}

void WorkerPool::admit(const Caller& caller) {
    ++_jobs;
    _connections.insert(caller.connection);
    ++_jobsOfClient[caller.client];
}

void WorkerPool::release(const Caller& caller) {
    --_jobs;
    _connections.remove(caller.connection);
    if (--_jobsOfClient[caller.client] == 0) {
        _jobsOfClient.remove(caller.client);
    }
}

} // namespace demo
