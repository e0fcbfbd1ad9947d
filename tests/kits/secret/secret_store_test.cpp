/*
 * Tests SecretStore against an in-memory FakeBackend that can work, fail or stay silent, and
 * against real D-Bus set-ups: no session bus, a private bus with no secret service, and a private
 * bus running gnome-keyring-daemon unlocked. The fake counts requests in a static counter, so a
 * test can prove the store gave up on a dead service after one wait. The real-bus tests point
 * environment variables such as DBUS_SESSION_BUS_ADDRESS and XDG_CONFIG_HOME at their own bus and
 * folders, and put the previous values back afterwards. The keyring test drives a separate probe
 * executable, so each stored, replaced or deleted secret is checked from a fresh process.
 */
#include "platform/kits/secret/keychain_backend.h"
#include "platform/kits/secret/secret_store.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kits::SecretBackend;
using kits::SecretStore;
using Outcome = SecretBackend::Outcome;

// A secret service in memory that can also fail or keep silent.
class FakeBackend : public SecretBackend {
public:
    // Works answers from the vault, Fails reports Unavailable at once, and Silent never calls the
    // completion, which leaves the store to its own time-out.
    enum class Mode { Works, Fails, Silent };

    // The vault is borrowed, not owned. Two backends built on the same hash therefore share what
    // was stored, as two runs share a real secret service, and the hash must outlive the backend.
    FakeBackend(QHash<QString, QString>* vault, Mode mode)
        : _vault(vault)
        , _mode(mode) {}

    // Found with the stored value, or NotFound with an empty string; the lambda runs only in Works
    // mode.
    void read(const QString& key, Completion done) override {
        answer(done, [&] {
            return _vault->contains(key) ? std::pair{Outcome::Found, _vault->value(key)}
                                         : std::pair{Outcome::NotFound, QString()};
        });
    }
    // Inserting replaces any earlier value for the key and still reports Done.
    void write(const QString& key, const QString& value, Completion done) override {
        answer(done, [&] {
            _vault->insert(key, value);
            return std::pair{Outcome::Done, QString()};
        });
    }
    // Removing a key that is not there also reports Done.
    void remove(const QString& key, Completion done) override {
        answer(done, [&] {
            _vault->remove(key);
            return std::pair{Outcome::Done, QString()};
        });
    }

    // Counts every request in every mode, including Silent ones that are never answered. It is
    // static and shared by all instances, so tests reset it before counting.
    static inline QAtomicInt calls = 0;

private:
    // In Works and Fails modes the completion runs synchronously, before read, write or remove
    // returns; in Silent mode it never runs.
    template <typename Work> void answer(const Completion& done, Work work) {
        // Counted before the mode check, so unanswered requests are seen too.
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

// With a null backend the store keeps values only in memory and is not persistent from the start;
// a value containing a space comes back unchanged.
TEST(SecretStoreTest, WithoutAServiceSecretsLiveInMemoryForTheRun) {
    SecretStore store(nullptr);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.readSecret(QStringLiteral("password")).has_value());
    store.setSecret(QStringLiteral("password"), QStringLiteral("pa ss"));
    EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("pa ss"));
    store.removeSecret(QStringLiteral("password"));
    EXPECT_FALSE(store.readSecret(QStringLiteral("password")).has_value());
}

// The inner scope destroys the first store before the second is built, so the second can only find
// the value through the shared vault.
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
    // Removal reaches the backend as well, leaving the shared vault empty.
    EXPECT_TRUE(vault.isEmpty());
}

// For both Fails and Silent, a store with a 200 ms time-out must still answer from memory, make
// one backend request only, and write nothing to the vault.
TEST(SecretStoreTest, AFailingOrSilentServiceFallsBackToMemoryWithinTheTimeOut) {
    for (const auto mode : {FakeBackend::Mode::Fails, FakeBackend::Mode::Silent}) {
        QHash<QString, QString> vault;
        SecretStore store(std::make_unique<FakeBackend>(&vault, mode), 200);
        // Reset after the store is built, so any request made during construction is not counted
        // against the four operations below.
        FakeBackend::calls = 0;
        QElapsedTimer clock;
        clock.start();
        store.setSecret(QStringLiteral("password"), QStringLiteral("only here"));
        EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("only here"));
        EXPECT_FALSE(store.readSecret(QStringLiteral("other")).has_value());
        store.removeSecret(QStringLiteral("other"));
        // One wait of the 200 ms time-out, with seconds to spare for a busy machine.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_FALSE(store.isPersistent());
        // Four operations but one backend request: after the first one fails or times out, the
        // later set, read and remove stay in memory.
        EXPECT_EQ(FakeBackend::calls.loadRelaxed(), 1); // no second wait on a dead service
        EXPECT_TRUE(vault.isEmpty());
    }
}

// With no bus address, and XDG_RUNTIME_DIR pointing at an empty temporary folder, no default bus
// socket can be found, so forSession returns null.
TEST(SecretStoreTest, NoSessionBusMeansNoKeychain) {
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(kits::KeychainBackend::forSession(QStringLiteral("Quellary test")), nullptr);
    // The address is put back only when one was set, because qputenv with an empty value would
    // leave the variable set but empty instead of unset.
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
    if (!address.isEmpty()) {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    }
}

// A session bus of the test's own. It starts no service on demand, so no secret service answers
// on it unless the test starts one.
class PrivateSessionBus {
public:
    // Writes a bus configuration into its own temporary folder and starts dbus-daemon with it. If
    // the daemon is missing, the file can't be written, or no address is printed within 5 s,
    // address() stays empty, and the tests assert on that.
    PrivateSessionBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        QFile config(_folder.filePath(QStringLiteral("session.conf")));
        if (daemon.isEmpty() || !config.open(QIODevice::WriteOnly)) {
            return;
        }
        // Listens on a fresh socket in the temporary folder, allows any name to be owned and any
        // message to be sent, and lists no service directories, so nothing is activated on demand.
        config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" +
                     _folder.path().toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        config.close();
        // --nofork keeps the daemon as this QProcess child so it can be terminated, and
        // --print-address writes the address as the first line of standard output, which is read
        // below.
        _process.start(daemon, {QStringLiteral("--config-file=") + config.fileName(),
                                QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (_process.waitForStarted() && _process.waitForReadyRead(5000)) {
            _address = _process.readLine().trimmed();
        }
    }
    // Waits up to 3 s for the daemon to exit. Members are destroyed after this body in reverse
    // order, so the process is gone before the temporary folder is removed.
    ~PrivateSessionBus() {
        _process.terminate();
        _process.waitForFinished(3000);
    }
    // A copy would give two owners of one daemon process.
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // Empty when the bus did not start.
    [[nodiscard]] const QByteArray& address() const { return _address; }

private:
    // Declared first, so it exists before the config is written into it and is destroyed last.
    QTemporaryDir _folder;
    QProcess _process;
    QByteArray _address;
};

// QtKeychain on a live session bus where no secret service runs: the store must not hang, and
// nothing may fall back to a plaintext file.
TEST(SecretStoreTest, ALiveBusWithoutASecretServiceNeitherHangsNorWritesPlaintext) {
    // Skipped rather than failed on machines without the bus daemon.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        GTEST_SKIP() << "dbus-daemon is not installed";
    }
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QTemporaryDir config;
    const QByteArray previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    // Both variables are set before forSession, so the backend talks to the private bus, and any
    // fallback file would land under the temporary config folder that is scanned at the end.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    {
        auto backend = kits::KeychainBackend::forSession(QStringLiteral("Quellary test"));
        ASSERT_NE(backend, nullptr);
        // A 5 s store time-out, well under the bus call time-out mentioned below.
        SecretStore store(std::move(backend), 5000);
        QElapsedTimer clock;
        clock.start();
        store.setSecret(QStringLiteral("password"), QStringLiteral("never-on-disk"));
        EXPECT_EQ(store.readSecret(QStringLiteral("password")), QStringLiteral("never-on-disk"));
        EXPECT_FALSE(store.isPersistent());
        // At most the store's own 5 s time-out, with seconds to spare; a hang is the bus's 25 s.
        EXPECT_LT(clock.elapsed(), 15'000);
    }
    // The environment is restored before the scan, which only opens files under the temporary
    // folder.
    qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress);
    qputenv("XDG_CONFIG_HOME", previousConfig);
    // Hidden files and subfolders are included, so a settings file written anywhere under the
    // config home is read; a folder with no files passes.
    QDirIterator files(config.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("never-on-disk")) << file.fileName().toStdString();
    }
}

// True once the secret service on the bus offers an unlocked default collection.
bool waitForUnlockedKeyring(const QByteArray& address) {
    // A named connection to the given address, separate from the process's default session bus; it
    // is dropped by name before returning.
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("keyring-probe"));
    // Reads the Locked property of the collection behind the default alias. An error reply, as
    // while the service has not yet appeared on the bus, counts as not ready.
    const auto unlocked = [&connection] {
        QDBusMessage get = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.secrets"),
            QStringLiteral("/org/freedesktop/secrets/aliases/default"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
        // Each try blocks for at most 1 s, so one slow call cannot use up the whole 10 s wait.
        const QDBusReply<QDBusVariant> locked = connection.call(get, QDBus::Block, 1000);
        return locked.isValid() && !locked.value().variant().toBool();
    };
    // qWaitFor repeats the check while processing events, for up to 10 s.
    const bool ready = QTest::qWaitFor(unlocked, 10000);
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-probe"));
    return ready;
}

// The desktop's own secret service, started unlocked in a throw-away home on a private bus: what
// one process stores, replaces and deletes, the next process finds so.
TEST(SecretStoreTest, AnUnlockedKeyringKeepsThePasswordForTheNextProcess) {
    // Skipped when either daemon is missing.
    const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
    if (keyring.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        GTEST_SKIP() << "gnome-keyring-daemon or dbus-daemon is not installed";
    }
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    QTemporaryDir home;
    // The runtime folder is made owner-only, the mode expected of XDG_RUNTIME_DIR.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("run")));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The running desktop's variables are dropped, so the daemon and the probe see only the
    // private bus and the throw-away folders set below.
    for (const char* desktop : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "DISPLAY"}) {
        environment.remove(QLatin1String(desktop));
    }
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus.address()));
    // HOME and the XDG folders all point inside the temporary home, so the keyring files created
    // there are removed with it.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));

    QProcess daemon;
    daemon.setProcessEnvironment(environment);
    // --unlock reads the login password from standard input; --components=secrets starts only the
    // secret service.
    daemon.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                           QStringLiteral("--components=secrets")});
    ASSERT_TRUE(daemon.waitForStarted());
    daemon.write("\n"); // the empty password of a throw-away login keyring
    // Closing standard input ends the password, so the daemon can go on and unlock.
    daemon.closeWriteChannel();
    // On failure, the daemon's error output is attached to the message.
    ASSERT_TRUE(waitForUnlockedKeyring(bus.address())) << daemon.readAllStandardError().toStdString();

    // Runs the probe at the path given by QUELLARY_SECRET_STORE_PROBE, with the same environment
    // as the daemon and the same service name each time, and returns its output lines with empty
    // ones dropped.
    const auto probe = [&environment](const QStringList& operations) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUELLARY_SECRET_STORE_PROBE),
                      QStringList{QStringLiteral("Quellary test")} + operations);
        EXPECT_TRUE(process.waitForFinished(20000));
        return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    };
    // The first value holds a space and a plus sign, the second set replaces it, and the run ends
    // with "persistent", so the keyring answered, not memory.
    EXPECT_EQ(probe({"set:password=pa ss+word", "get:password", "set:password=replaced", "get:password"}),
              QStringList({"done", "found:pa ss+word", "done", "found:replaced", "persistent"}));
    // A new process finds the replaced value, so it outlived the first probe; after remove it is
    // missing.
    EXPECT_EQ(probe({"get:password", "remove:password", "get:password"}),
              QStringList({"found:replaced", "done", "missing", "persistent"}));
    // A third process confirms that the removal was kept too.
    EXPECT_EQ(probe({"get:password"}), QStringList({"missing", "persistent"}));

    daemon.terminate();
    EXPECT_TRUE(daemon.waitForFinished(5000));
}

} // namespace
