/*
 * Keeps pending SMS codes, the last code sent and one-time proofs per phone, with per-phone and
 * per-client rate windows around sending and checking codes. Every public call first drops expired
 * entries through two queues ordered by expiry. The queues stay in order because every code and
 * proof gets the same lifetime added to the current time. send records in all three send windows
 * before it makes a code; validate turns a matching pending code into a proof, and redeemProof
 * spends that proof once.
 */
#include "demo-service/sms_center.h"

#include "demo-service/secrets.h"
#include "platform/foundation/log.h"

namespace demo {

namespace {

constexpr int kCodeDigits = 6;
constexpr int kProofBytes = 16;
constexpr qint64 kHour = 3600;

// A phone may sit in the queue more than once, so the expiry test keeps a newer entry that a stale
// queue item points at.
template <typename Map> void eraseIfExpired(Map& map, const QString& phone, qint64 now) {
    const auto it = map.find(phone);
    if (it != map.end() && it->expiresAt <= now) {
        map.erase(it);
    }
}

// Takes the phones whose time has come off the queue and drops what expired of theirs from each map.
template <typename... Maps>
void dropDue(std::deque<std::pair<qint64, QString>>& expiries, qint64 now, Maps&... maps) {
    while (!expiries.empty() && expiries.front().first <= now) {
        const QString phone = expiries.front().second;
        expiries.pop_front();
        (eraseIfExpired(maps, phone, now), ...);
    }
}

} // namespace

SmsCenter::SmsCenter(const Clock& clock)
    : _clock(clock)
    , _lastMinute(clock, 1, kSecondsBetweenCodes)
    , _lastHour(clock, kCodesPerHour, kHour)
    , _wrongGuesses(clock, kWrongGuessesPerHour, kHour)
    , _codesPerClient(clock)
    , _wrongCodesPerClient(clock, kWrongCodesPerClientPerMinute, kWrongCodesPerClientPerHour) {}

void SmsCenter::dropExpired() {
    const qint64 now = _clock.now();
    // _pending and _lastSent share one queue because send writes both with the same expiry.
    dropDue(_codeExpiries, now, _pending, _lastSent);
    dropDue(_proofExpiries, now, _proofs);
}

SmsLimit SmsCenter::send(const QString& phone, const QString& client) {
    dropExpired();
    if (const qint64 wait = _lastMinute.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::TooSoon, wait};
    }
    if (const qint64 wait = _lastHour.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::HourlyLimit, wait};
    }
    if (const qint64 wait = _codesPerClient.waitSeconds(client); wait > 0) {
        return {SmsLimit::Kind::ClientLimit, wait};
    }
    // This is reached only when no window asks for a wait but one has no place left to record the
    // phone or client; nothing is recorded then.
    if (!_lastMinute.hasRoomFor(phone) || !_lastHour.hasRoomFor(phone) ||
        !_codesPerClient.hasRoomFor(client)) {
        return {SmsLimit::Kind::Busy, 0};
    }
    _lastMinute.record(phone);
    _lastHour.record(phone);
    _codesPerClient.record(client);
    const QString code = randomDigits(kCodeDigits);
    const qint64 expiresAt = _clock.now() + kCodeLifetimeSeconds;
    // A new code replaces any pending one for the phone and resets its attempts to zero.
    _pending.insert(phone, {code, expiresAt, 0});
    _lastSent.insert(phone, {code, expiresAt, 0});
    _codeExpiries.emplace_back(expiresAt, phone);
    foundation::log(QStringLiteral("SMS to %1: verification code %2").arg(phone, code));
    return {};
}

SmsLimit SmsCenter::validate(const QString& phone, const QString& code, const QString& client,
                             QString* proof) {
    dropExpired();
    proof->clear();
    if (const qint64 wait = _wrongGuesses.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::TooManyWrongCodes, wait};
    }
    if (const qint64 wait = _wrongCodesPerClient.waitSeconds(client); wait > 0) {
        return {SmsLimit::Kind::ClientWrongCodes, wait};
    }
    // A phone or client the counts have no room for, as every place holds a lock, is checked
    // without being counted: its code is spent after kMaxAttempts wrong guesses all the same.
    const auto it = _pending.find(phone);
    // A phone with no pending code also counts as a wrong guess, so guesses for phones without a
    // code still fill the wrong-guess windows.
    if (it == _pending.end() || !constantTimeEquals(code.toUtf8(), it->code.toUtf8())) {
        _wrongGuesses.record(phone);
        _wrongCodesPerClient.record(client);
        // The attempt count belongs to the code: on the fifth wrong guess it is erased, and the
        // phone needs a new code.
        if (it != _pending.end() && ++it->attempts >= kMaxAttempts) {
            _pending.erase(it);
        }
        return {};
    }
    _pending.erase(it);
    *proof = randomHex(kProofBytes);
    const qint64 expiresAt = _clock.now() + kCodeLifetimeSeconds;
    // A proof issued later for the same phone replaces this one.
    _proofs.insert(phone, {*proof, expiresAt});
    _proofExpiries.emplace_back(expiresAt, phone);
    return {};
}

bool SmsCenter::redeemProof(const QString& phone, const QString& proof) {
    dropExpired();
    const auto it = _proofs.find(phone);
    // A wrong proof leaves the stored one in place; only a match spends it.
    if (it == _proofs.end() || !constantTimeEquals(proof.toUtf8(), it->token.toUtf8())) {
        return false;
    }
    _proofs.erase(it);
    return true;
}

} // namespace demo
