#include "demo-service/tokens.h"

#include "demo-service/secrets.h"

namespace demo {

namespace {
constexpr int kTokenBytes = 16;
}

TokenStore::TokenStore(const Clock& clock, int lifetimeSeconds)
    : _clock(clock)
    , _lifetimeSeconds(lifetimeSeconds) {}

QString TokenStore::issue(qint64 userId) {
    const QString token = randomHex(kTokenBytes);
    _tokens.insert(token, {userId, _clock.now() + _lifetimeSeconds});
    return token;
}

TokenStore::Check TokenStore::check(const QString& token, qint64* userId) const {
    const auto it = _tokens.constFind(token);
    if (token.isEmpty() || it == _tokens.cend()) {
        return Check::Unknown;
    }
    *userId = it->userId;
    return _clock.now() < it->expiresAt ? Check::Valid : Check::Expired;
}

void TokenStore::revokeAll(qint64 userId, const QString& kept) {
    _tokens.removeIf(
        [userId, &kept](const auto& entry) { return entry.value().userId == userId && entry.key() != kept; });
}

} // namespace demo
