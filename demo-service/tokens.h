#pragma once

#include "demo-service/clock.h"

#include <QHash>
#include <QString>

namespace demo {

// Access tokens: random, tied to one account, valid for a fixed lifetime. A password login
// starts a session; renewing a token ends it and gives the next one of the same session, and no
// token outlives its session. Expired tokens are dropped as new ones are issued.
class TokenStore {
public:
    enum class Check { Valid, Unknown, Expired };
    // A renewed token still serves requests sent before the renewal's reply came, this long.
    static constexpr qint64 kRenewalGraceSeconds = 30;
    static constexpr qint64 kDefaultSessionSeconds = 30 * 24 * 3600;

    TokenStore(const Clock& clock, int lifetimeSeconds, qint64 sessionSeconds = kDefaultSessionSeconds);

    // The first token of a new session.
    [[nodiscard]] QString issue(qint64 userId);
    // The next token of a valid token's session in *renewed, or why there is none. A renewed token
    // is not renewed again (Unknown) and serves requests for kRenewalGraceSeconds more.
    [[nodiscard]] Check renew(const QString& token, QString* renewed);
    [[nodiscard]] Check check(const QString& token, qint64* userId) const;
    // Ends every session of the user but the one of `kept` (none when it is empty).
    void revokeAll(qint64 userId, const QString& kept = {});

private:
    struct Entry {
        qint64 userId = 0;
        qint64 expiresAt = 0;
        qint64 sessionEndsAt = 0;
        bool renewed = false;
    };
    [[nodiscard]] QString add(qint64 userId, qint64 sessionEndsAt);
    void dropExpired();

    const Clock& _clock;
    int _lifetimeSeconds;
    qint64 _sessionSeconds;
    QHash<QString, Entry> _tokens;
    qsizetype _sizeAfterDrop = 0;
};

} // namespace demo
