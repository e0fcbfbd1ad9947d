/*
 * Keeps secrets in memory and also in the desktop's secret service, as long as a backend answers.
 * Each backend call is posted to a dedicated worker thread, and the caller blocks until the answer
 * arrives or the timeout passes. A call that times out or fails switches the store to memory-only
 * for the rest of the run. The store's mutex is held across each whole call, so calls from
 * different threads run one at a time. Reads are cached, and so are keys known to be absent.
 */
#include "platform/kits/secret/secret_store.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/log.h"
#include "platform/kits/secret/keychain_backend.h"

#include <QSemaphore>
#include <QThread>

namespace kits {

namespace {

// Shared by the waiting caller and the completion. The answered flag lets the first of answer and
// timeout win, and any later completion does nothing.
struct PendingAnswer {
    QSemaphore ready;
    QMutex mutex;
    bool answered = false;
    SecretBackend::Outcome outcome = SecretBackend::Outcome::Unavailable;
    QString value;
};

} // namespace

SecretStore& SecretStore::shared() {
    // Never destroyed: a secret service that hangs must not hold up the end of the process.
    static auto* store = new SecretStore(
        KeychainBackend::forSession(QStringLiteral("Quellary ") + foundation::DataFolder::path()));
    return *store;
}

SecretStore::SecretStore(std::unique_ptr<SecretBackend> backend, int timeoutMilliseconds)
    : _backend(std::move(backend))
    , _timeoutMilliseconds(timeoutMilliseconds)
    , _persistent(_backend != nullptr) {
    // Without a backend no thread is created, and since _persistent is false, run is never
    // reached.
    if (_backend) {
        _thread = new QThread;
        _thread->setObjectName(QStringLiteral("secret-store"));
        _worker = new QObject;
        _worker->moveToThread(_thread);
        QObject::connect(_thread, &QThread::finished, _worker, &QObject::deleteLater);
        _thread->start();
    }
}

SecretStore::~SecretStore() {
    if (_thread) {
        // Quit from inside the worker's loop, behind what is already queued for it: the secret
        // service's library frees what a finished call held in callbacks queued on that loop.
        QMetaObject::invokeMethod(_worker, [thread = _thread] { thread->quit(); });
        if (_thread->wait(_timeoutMilliseconds)) {
            delete _thread;
            // The backend is deleted only after its thread has finished.
            _backend.reset();
        } else {
            // The backend is stuck inside a call: leave it and its thread to the end of the process.
            (void)_backend.release();
        }
    }
}

SecretStore::Answer SecretStore::run(const Call& call) {
    // Held by shared_ptr, so a completion that arrives after the caller gave up still writes into
    // live memory.
    auto pending = std::make_shared<PendingAnswer>();
    SecretBackend* backend = _backend.get();
    QMetaObject::invokeMethod(_worker, [backend, call, pending] {
        call(*backend, [pending](SecretBackend::Outcome outcome, const QString& value) {
            QMutexLocker lock(&pending->mutex);
            if (pending->answered) {
                return;
            }
            pending->answered = true;
            pending->outcome = outcome;
            pending->value = value;
            pending->ready.release();
        });
    });
    // tryAcquire fails on timeout, but the answer may land before the lock is taken; in that case
    // it is used below.
    if (!pending->ready.tryAcquire(1, _timeoutMilliseconds)) {
        QMutexLocker lock(&pending->mutex);
        if (!pending->answered) {
            pending->answered = true;
            return {SecretBackend::Outcome::Unavailable, {}};
        }
    }
    QMutexLocker lock(&pending->mutex);
    return {pending->outcome, pending->value};
}

void SecretStore::dropBackend() {
    // Logs only on the first switch to memory-only. Callers already hold _mutex.
    if (_persistent) {
        _persistent = false;
        foundation::log(QStringLiteral("no secret service answered; secrets are kept for this run only"));
    }
}

bool SecretStore::isPersistent() const {
    QMutexLocker lock(&_mutex);
    return _persistent;
}

std::optional<QString> SecretStore::readSecret(const QString& key) {
    QMutexLocker lock(&_mutex);
    if (_memory.contains(key)) {
        return _memory.value(key);
    }
    // A key already found missing in this run is not asked for again.
    if (!_persistent || _knownMissing.contains(key)) {
        return std::nullopt;
    }
    const Answer answer = run([key](SecretBackend& backend, SecretBackend::Completion done) {
        backend.read(key, std::move(done));
    });
    switch (answer.outcome) {
    case SecretBackend::Outcome::Found:
        _memory.insert(key, answer.value);
        return answer.value;
    // Unavailable switches the store to memory-only, so the next call does not wait again.
    case SecretBackend::Outcome::Unavailable:
        dropBackend();
        return std::nullopt;
    // NotFound, and any other outcome, marks the key as missing.
    default:
        _knownMissing.insert(key, true);
        return std::nullopt;
    }
}

void SecretStore::setSecret(const QString& key, const QString& value) {
    QMutexLocker lock(&_mutex);
    // Memory is updated first, so the value stays readable for this run even when the write fails.
    _memory.insert(key, value);
    _knownMissing.remove(key);
    if (!_persistent) {
        return;
    }
    const Answer answer = run([key, value](SecretBackend& backend, SecretBackend::Completion done) {
        backend.write(key, value, std::move(done));
    });
    if (answer.outcome == SecretBackend::Outcome::Unavailable) {
        dropBackend();
    }
}

void SecretStore::removeSecret(const QString& key) {
    QMutexLocker lock(&_mutex);
    _memory.remove(key);
    // The key is marked missing so that a later read does not go back to the backend.
    _knownMissing.insert(key, true);
    if (!_persistent) {
        return;
    }
    const Answer answer = run([key](SecretBackend& backend, SecretBackend::Completion done) {
        backend.remove(key, std::move(done));
    });
    if (answer.outcome == SecretBackend::Outcome::Unavailable) {
        dropBackend();
    }
}

} // namespace kits
