#pragma once

#include "platform/kits/secret/secret_backend.h"

#include <memory>

namespace kits {

// The desktop's secret service through QtKeychain. The plaintext fallback of QtKeychain is never
// enabled: a secret that cannot go to a secret service is not written anywhere.
class KeychainBackend : public SecretBackend {
public:
    explicit KeychainBackend(QString service);

    // A backend for this session, or nothing when no session bus can be reached, so that a
    // machine without D-Bus never waits on one.
    [[nodiscard]] static std::unique_ptr<SecretBackend> forSession(const QString& service);

    void read(const QString& key, Completion done) override;
    void write(const QString& key, const QString& value, Completion done) override;
    void remove(const QString& key, Completion done) override;

private:
    QString _service;
};

} // namespace kits
