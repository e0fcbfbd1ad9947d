#include "platform/kits/secret/keychain_backend.h"

#include <QFileInfo>
#include <qt6keychain/keychain.h>

namespace kits {

namespace {

template <typename JobType> JobType* makeJob(const QString& service, const QString& key) {
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainBackend::KeychainBackend(QString service)
    : _service(std::move(service)) {}

std::unique_ptr<SecretBackend> KeychainBackend::forSession(const QString& service) {
    const bool hasAddress = !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const bool hasDefaultBus =
        !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
    if (!hasAddress && !hasDefaultBus) {
        return nullptr;
    }
    return std::make_unique<KeychainBackend>(service);
}

void KeychainBackend::read(const QString& key, Completion done) {
    auto* job = makeJob<QKeychain::ReadPasswordJob>(_service, key);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        switch (job->error()) {
        case QKeychain::NoError:
            done(Outcome::Found, job->textData());
            break;
        case QKeychain::EntryNotFound:
            done(Outcome::NotFound, {});
            break;
        default:
            done(Outcome::Unavailable, {});
            break;
        }
    });
    job->start();
}

void KeychainBackend::write(const QString& key, const QString& value, Completion done) {
    auto* job = makeJob<QKeychain::WritePasswordJob>(_service, key);
    job->setTextData(value);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        done(job->error() == QKeychain::NoError ? Outcome::Done : Outcome::Unavailable, {});
    });
    job->start();
}

void KeychainBackend::remove(const QString& key, Completion done) {
    auto* job = makeJob<QKeychain::DeletePasswordJob>(_service, key);
    QObject::connect(job, &QKeychain::Job::finished, [job, done](QKeychain::Job*) {
        const auto error = job->error();
        const bool removed = error == QKeychain::NoError || error == QKeychain::EntryNotFound;
        done(removed ? Outcome::Done : Outcome::Unavailable, {});
    });
    job->start();
}

} // namespace kits
