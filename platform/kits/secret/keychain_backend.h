#pragma once

#include "platform/kits/secret/secret_backend.h"

#include <memory>
#include <mutex>

namespace kits {

// The desktop's secret service through QtKeychain, in the keychain module that the first call
// opens. The plaintext fallback of QtKeychain is never enabled: a secret that cannot go to a secret
// service is not written anywhere.
class KeychainBackend : public SecretBackend {
public:
    explicit KeychainBackend(QString service);
    ~KeychainBackend() override;
    KeychainBackend(const KeychainBackend&) = delete;
    KeychainBackend& operator=(const KeychainBackend&) = delete;

    // A backend for this session, or nothing when no session bus can be reached, so that a
    // machine without D-Bus never waits on one.
    [[nodiscard]] static std::unique_ptr<SecretBackend> forSession(const QString& service);

    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& value, Completion done) override;
    void remove(const QString& key, Completion done) override;

private:
    // Null when the module cannot be opened: every call then answers Unavailable.
    [[nodiscard]] SecretBackend* keychain();

    QString _service;
    std::once_flag _opened;
    std::unique_ptr<SecretBackend> _keychain;
};

} // namespace kits
