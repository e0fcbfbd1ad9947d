#pragma once

#include "platform/kits/secret/secret_backend.h"

#include <QString>
#include <memory>

namespace kits {

// The keychain module's table (module.h): a backend on the desktop's secret service through
// QtKeychain.
struct KeychainModule {
    std::unique_ptr<SecretBackend> (*create)(const QString& service);
};

} // namespace kits
