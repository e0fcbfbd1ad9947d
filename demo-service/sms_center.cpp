#include "demo-service/sms_center.h"

#include "demo-service/secrets.h"
#include "platform/foundation/log.h"

namespace demo {

namespace {
constexpr int kCodeDigits = 6;
constexpr int kProofBytes = 16;
constexpr qint64 kHour = 3600;
} // namespace

SmsCenter::SmsCenter(const Clock& clock)
    : _clock(clock)
    , _lastMinute(clock, 1, kSecondsBetweenCodes)
    , _lastHour(clock, kCodesPerHour, kHour)
    , _wrongGuesses(clock, kWrongGuessesPerHour, kHour) {}

SmsLimit SmsCenter::send(const QString& phone) {
    if (const qint64 wait = _lastMinute.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::TooSoon, wait};
    }
    if (const qint64 wait = _lastHour.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::HourlyLimit, wait};
    }
    _lastMinute.record(phone);
    _lastHour.record(phone);
    const QString code = randomDigits(kCodeDigits);
    _pending.insert(phone, {code, _clock.now() + kCodeLifetimeSeconds, 0});
    _lastSent.insert(phone, code);
    foundation::log(QStringLiteral("SMS to %1: verification code %2").arg(phone, code));
    return {};
}

SmsLimit SmsCenter::validate(const QString& phone, const QString& code, QString* proof) {
    proof->clear();
    if (const qint64 wait = _wrongGuesses.waitSeconds(phone); wait > 0) {
        return {SmsLimit::Kind::TooManyWrongCodes, wait};
    }
    const auto it = _pending.find(phone);
    if (it == _pending.end() || _clock.now() >= it->expiresAt ||
        !constantTimeEquals(code.toUtf8(), it->code.toUtf8())) {
        _wrongGuesses.record(phone);
        if (it != _pending.end() && (_clock.now() >= it->expiresAt || ++it->attempts >= kMaxAttempts)) {
            _pending.erase(it);
        }
        return {};
    }
    _pending.erase(it);
    *proof = randomHex(kProofBytes);
    _proofs.insert(phone, {*proof, _clock.now() + kCodeLifetimeSeconds});
    return {};
}

bool SmsCenter::redeemProof(const QString& phone, const QString& proof) {
    const auto it = _proofs.find(phone);
    if (it == _proofs.end() || _clock.now() >= it->expiresAt ||
        !constantTimeEquals(proof.toUtf8(), it->token.toUtf8())) {
        return false;
    }
    _proofs.erase(it);
    return true;
}

} // namespace demo
