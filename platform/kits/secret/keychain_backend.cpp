/*
 * Forwards secret calls to the keychain module, which is loaded lazily by the first call that
 * needs it. forSession first checks that a D-Bus session bus can be reached at all. When the
 * module cannot be loaded, each call answers Unavailable at once with an empty value.
 */
#include "platform/kits/secret/keychain_backend.h"

#include "platform/kits/core/module.h"
#include "platform/kits/secret/keychain_module.h"

#include <QFileInfo>

namespace kits {

KeychainBackend::KeychainBackend(QString service)
    : _service(std::move(service)) {}

KeychainBackend::~KeychainBackend() = default;

std::unique_ptr<SecretBackend> KeychainBackend::forSession(const QString& service) {
    // A session bus counts as reachable when its address is set in the environment, or when the
    // default socket exists under XDG_RUNTIME_DIR.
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
    if (SecretBackend* backend = keychain()) {
        backend->read(key, std::move(done));
    } else {
        done(Outcome::Unavailable, {});
    }
}

void KeychainBackend::write(const QString& key, const QString& value, Completion done) {
    if (SecretBackend* backend = keychain()) {
        backend->write(key, value, std::move(done));
    } else {
        done(Outcome::Unavailable, {});
    }
}

void KeychainBackend::remove(const QString& key, Completion done) {
    if (SecretBackend* backend = keychain()) {
        backend->remove(key, std::move(done));
    } else {
        done(Outcome::Unavailable, {});
    }
}

SecretBackend* KeychainBackend::keychain() {
    // call_once opens the module at most once, even when first calls arrive together. A failure is
    // not retried, so _keychain stays null for the rest of this object's life.
    std::call_once(_opened, [this] {
        if (const auto* keychain = module<KeychainModule>("keychain")) {
            _keychain = keychain->create(_service);
        }
    });
    return _keychain.get();
}

} // namespace kits
