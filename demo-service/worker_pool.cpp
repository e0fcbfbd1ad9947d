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

} // namespace demo
