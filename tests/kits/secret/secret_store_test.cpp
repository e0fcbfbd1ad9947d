#include "platform/kits/secret/keychain_backend.h"
#include "platform/kits/secret/secret_store.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using kits::SecretBackend;
using kits::SecretStore;
using Outcome = SecretBackend::Outcome;

// A secret service in memory that can also fail or keep silent.
class FakeBackend : public SecretBackend {
public:
    enum class Mode { Works, Fails, Silent };

    FakeBackend(QHash<QString, QString>* vault, Mode mode)
        : _vault(vault)
        , _mode(mode) {}

    void read(const QString& key, Completion done) override {
        answer(done, [&] {
            return _vault->contains(key) ? std::pair{Outcome::Found, _vault->value(key)}
                                         : std::pair{Outcome::NotFound, QString()};
        });
    }
    void write(const QString& key, const QString& value, Completion done) override {
        answer(done, [&] {
            _vault->insert(key, value);
            return std::pair{Outcome::Done, QString()};
        });
    }
    void remove(const QString& key, Completion done) override {
        answer(done, [&] {
            _vault->remove(key);
            return std::pair{Outcome::Done, QString()};
        });
    }

    static inline QAtomicInt calls = 0;

private:
    template <typename Work> void answer(const Completion& done, Work work) {
        ++calls;
        if (_mode == Mode::Silent) {
            return;
        }
        if (_mode == Mode::Fails) {
            done(Outcome::Unavailable, {});
            return;
        }
        const auto [outcome, value] = work();
        done(outcome, value);
    }

    QHash<QString, QString>* _vault;
    Mode _mode;
};

TEST(SecretStoreTest, WithoutAServiceSecretsLiveInMemoryForTheRun) {
    SecretStore store(nullptr);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.readSecret(QStringLiteral("password")).has_value());
    store.setSecret(QStringLiteral("password"), QStringLiteral("pa ss"));
    EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("pa ss"));
    store.removeSecret(QStringLiteral("password"));
    EXPECT_FALSE(store.readSecret(QStringLiteral("password")).has_value());
}

TEST(SecretStoreTest, AWorkingServiceKeepsSecretsAcrossRuns) {
    QHash<QString, QString> vault;
    {
        SecretStore first(std::make_unique<FakeBackend>(&vault, FakeBackend::Mode::Works));
        first.setSecret(QStringLiteral("password"), QStringLiteral("kept"));
        EXPECT_TRUE(first.isPersistent());
    }
    SecretStore second(std::make_unique<FakeBackend>(&vault, FakeBackend::Mode::Works));
    EXPECT_EQ(second.readSecret(QStringLiteral("password")), QStringLiteral("kept"));
    second.removeSecret(QStringLiteral("password"));
    EXPECT_TRUE(vault.isEmpty());
}

TEST(SecretStoreTest, AFailingOrSilentServiceFallsBackToMemoryWithinTheTimeOut) {
    for (const auto mode : {FakeBackend::Mode::Fails, FakeBackend::Mode::Silent}) {
        QHash<QString, QString> vault;
        SecretStore store(std::make_unique<FakeBackend>(&vault, mode), 200);
        FakeBackend::calls = 0;
        QElapsedTimer clock;
        clock.start();
        store.setSecret(QStringLiteral("password"), QStringLiteral("only here"));
        EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("only here"));
        EXPECT_FALSE(store.readSecret(QStringLiteral("other")).has_value());
        store.removeSecret(QStringLiteral("other"));
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_FALSE(store.isPersistent());
        EXPECT_EQ(FakeBackend::calls.loadRelaxed(), 1); // no second wait on a dead service
        EXPECT_TRUE(vault.isEmpty());
    }
}

TEST(SecretStoreTest, NoSessionBusMeansNoKeychain) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(kits::KeychainBackend::forSession(QStringLiteral("Quellary test")), nullptr);
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    if (!address.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
}

// QtKeychain on a live session bus where no secret service runs: the store must not hang, and
// nothing may fall back to a plaintext file.
TEST(SecretStoreTest, ALiveBusWithoutASecretServiceNeitherHangsNorWritesPlaintext) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    QProcess bus;
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(bus.waitForStarted());
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    QTemporaryDir config;
    const QByteArray previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        auto backend = kits::KeychainBackend::forSession(QStringLiteral("Quellary test"));
        ASSERT_NE(backend, nullptr);
        SecretStore store(std::move(backend), 5000);
        QElapsedTimer clock;
        clock.start();
        store.setSecret(QStringLiteral("password"), QStringLiteral("never-on-disk"));
        EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("never-on-disk"));
        EXPECT_LT(clock.elapsed(), 6000);
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    bus.terminate();
    bus.waitForFinished(3000);
    QDirIterator files(config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("never-on-disk")) << file.fileName().toStdString();
    }
}

} // namespace
