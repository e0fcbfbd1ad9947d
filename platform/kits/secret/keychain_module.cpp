/*
 * Builds the keychain module: a SecretBackend on QtKeychain, exported through the module table.
 * Each call creates one job that deletes itself after finishing. It connects the job's finished
 * signal to a lambda that turns the job's error into an Outcome and calls done, then starts the
 * job. The backend itself holds only the service name.
 */
#include "platform/kits/secret/keychain_module.h"
#include "platform/kits/core/module.h"

#include <qt6keychain/keychain.h>

namespace kits {

namespace {

template <typename JobType> JobType* makeJob(const QString& service, const QString& key) {
    auto* job = new JobType(service);
    // With auto-delete the job frees itself after finishing, so the lambdas touch the job only
    // inside the finished handler.
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// The plaintext fallback of QtKeychain is never enabled: a secret that cannot go to a secret service
// is not written anywhere.
class QtKeychainBackend : public SecretBackend {
public:
    explicit QtKeychainBackend(QString service)
        : _service(std::move(service)) {}

    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& value, Completion done) override;
    void remove(const QString& key, Completion done) override;

private:
    QString _service;
};

void QtKeychainBackend::read(const QString& key, Completion done) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    // The connection has no context object, so the lambda runs directly in whichever thread emits
    // finished.
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        switch (job->error()) {
        case QKeychain::NoError:
            done(Outcome::Found, job->textData());
            break;
        case QKeychain::EntryNotFound:
            done(Outcome::NotFound, {});
            break;
        // Every other error counts as the secret service being unavailable.
        default:
            done(Outcome::Unavailable, {});
            break;
        }
    });
    job->start();
}

void QtKeychainBackend::write(const QString& key, const QString& value, Completion done) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        // A write answers only Done or Unavailable, with an empty value.
        done(job->error() == QKeychain::NoError ? Outcome::Done : Outcome::Unavailable, {});
    });
    job->start();
}

void QtKeychainBackend::remove(const QString& key, Completion done) {
    auto* job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        const auto error = job->error();
        // Removing a key that is not there counts as done, so a repeated remove still succeeds.
        const bool removed = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
        done(removed ? Outcome::Done : Outcome::Unavailable, {});
    });
    job->start();
}

std::unique_ptr<SecretBackend> create(const QString& service) {
    return std::make_unique<QtKeychainBackend>(service);
}

// The table's single entry points at create above.
const KeychainModule kTable{create};

} // namespace

} // namespace kits

QUELLARY_MODULE_TABLE(kits::kTable)
