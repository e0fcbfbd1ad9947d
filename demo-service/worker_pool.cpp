#include "demo-service/worker_pool.h"

#include <QThread>

namespace demo {

WorkerPool::WorkerPool() {
    _pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
}

WorkerPool::~WorkerPool() {
    _pool.clear();
    _pool.waitForDone();
}

} // namespace demo
