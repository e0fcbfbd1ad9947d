#pragma once

#include "platform/kits/secret/secret_backend.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class QThread;
class QObject;

namespace kits {

// Secrets (the login password) keyed by name. They go to the desktop's secret service when one
// answers; otherwise, and from the first time the service fails or keeps silent past the
// time-out, they are kept in memory for this run only and never written to disk in the clear.
// Calls block the caller for at most the time-out.
class SecretStore {
public:
    static constexpr int kDefaultTimeoutMilliseconds = 2000;

    // The store of this data folder (one secret set per data folder, like an app sandbox).
    static SecretStore& shared();
    // A store on the given backend; no backend keeps everything in memory.
    explicit SecretStore(std::unique_ptr<SecretBackend> backend,
                         int timeoutMilliseconds = kDefaultTimeoutMilliseconds);
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    [[nodiscard]] std::optional<QString> readSecret(const QString& key);
    void setSecret(const QString& key, const QString& value);
    void removeSecret(const QString& key);

    // False once secrets live in memory only.
    [[nodiscard]] bool isPersistent() const;

private:
    struct Answer {
        SecretBackend::Outcome outcome;
        QString value;
    };
    using Call = std::function<void(SecretBackend&, SecretBackend::Completion)>;
    // Runs one backend call on the worker thread and waits for its answer or the time-out.
    Answer run(const Call& call);
    void dropBackend();

    std::unique_ptr<SecretBackend> _backend;
    int _timeoutMilliseconds;
    QThread* _thread = nullptr;
    QObject* _worker = nullptr;
    bool _persistent = false;
    mutable QMutex _mutex;
    QHash<QString, QString> _memory;
    QHash<QString, bool> _knownMissing;
};

} // namespace kits
