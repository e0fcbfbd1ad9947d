/*
 * Issues random hex tokens per user, each with a lifetime capped by its session's end, and checks
 * or renews them against the shared clock. issue opens a session that ends sessionSeconds from
 * now. renew marks the old token, cuts it down to the grace period, and adds a new token with the
 * same session end.
 */
#include "demo-service/tokens.h"

#include "demo-service/secrets.h"

namespace demo {

namespace {
constexpr int kTokenBytes = 16;
constexpr qsizetype kDropFloor = 1024;
} // namespace

TokenStore::TokenStore(const Clock& clock, int lifetimeSeconds, qint64 sessionSeconds)
    : _clock(clock)
    , _lifetimeSeconds(lifetimeSeconds)
    , _sessionSeconds(sessionSeconds) {}

QString TokenStore::issue(qint64 userId) {
    return add(userId, _clock.now() + _sessionSeconds);
}

TokenStore::Check TokenStore::renew(const QString& token, QString* renewed) {
    qint64 userId = 0;
    if (const Check valid = check(token, &userId); valid != Check::Valid) {
        return valid;
    }
    // check has just found the token, so operator[] returns the existing entry rather than
    // inserting one.
    Entry& entry = _tokens[token];
    if (entry.renewed) {
        return Check::Unknown;
    }
    entry.renewed = true;
    // The min keeps an old token that would expire sooner than the grace period from being
    // lengthened.
    entry.expiresAt = std::min(entry.expiresAt, _clock.now() + kRenewalGraceSeconds);
    *renewed = add(userId, entry.sessionEndsAt);
    return Check::Valid;
}

QString TokenStore::add(qint64 userId, qint64 sessionEndsAt) {
    // Dropping runs after a number of new tokens that grows with the tokens it kept, so it costs
    // little per token.
    if (_tokens.size() >= std::max(kDropFloor, 2 * _sizeAfterDrop)) {
        // With 600 tokens kept after a drop, the next drop comes at 1200; when fewer than 512 are
        // kept, the floor of 1024 decides instead.
        dropExpired();
    }
    const QString token = randomHex(kTokenBytes);
    _tokens.insert(token, {userId, std::min(_clock.now() + _lifetimeSeconds, sessionEndsAt), sessionEndsAt});
    return token;
}

TokenStore::Check TokenStore::check(const QString& token, qint64* userId) const {
    const auto it = _tokens.constFind(token);
    if (token.isEmpty() || it == _tokens.cend()) {
        return Check::Unknown;
    }
    *userId = it->userId;
    // A token counts as expired from its expiresAt second on, the same bound dropExpired uses with
    // <=.
    return _clock.now() < it->expiresAt ? Check::Valid : Check::Expired;
}

void TokenStore::revokeAll(qint64 userId, const QString& kept) {
    _tokens.removeIf(
        [userId, &kept](const auto& entry) { return entry.value().userId == userId && entry.key() != kept; });
}

void TokenStore::dropExpired() {
    const qint64 now = _clock.now();
    _tokens.removeIf([now](const auto& entry) { return entry.value().expiresAt <= now; });
    _sizeAfterDrop = _tokens.size();
}

} // namespace demo
