#pragma once

#include "demo-service/clock.h"

#include <QHash>
#include <QString>

namespace demo {

// Access tokens: random, tied to one account, valid for a fixed lifetime.
class TokenStore {
public:
    enum class Check { Valid, Unknown, Expired };

    TokenStore(const Clock& clock, int lifetimeSeconds);

    [[nodiscard]] QString issue(qint64 userId);
    [[nodiscard]] Check check(const QString& token, qint64* userId) const;
    // Ends every session of the user but the one of `kept` (none when it is empty).
    void revokeAll(qint64 userId, const QString& kept = {});

private:
    struct Entry {
        qint64 userId = 0;
        qint64 expiresAt = 0;
    };
    const Clock& _clock;
    int _lifetimeSeconds;
    QHash<QString, Entry> _tokens;
};

} // namespace demo
