#pragma once

#include <QString>
#include <functional>

namespace kits {

// Where the secret store keeps secrets across runs. Every call is made on the store's worker
// thread; the backend answers through `done`, once, from that thread, whenever it can.
class SecretBackend {
public:
    enum class Outcome { Found, NotFound, Done, Unavailable };
    using Completion = std::function<void(Outcome outcome, const QString& value)>;

    virtual ~SecretBackend() = default;
    virtual void read(const QString& key, Completion done) = 0;
    virtual void write(const QString& key, const QString& value, Completion done) = 0;
    virtual void remove(const QString& key, Completion done) = 0;
};

} // namespace kits
