#include "demo-service/sms_center.h"

#include "demo-service/secrets.h"
#include "platform/foundation/log.h"

namespace demo {

namespace {
constexpr int kCodeDigits = 6;
constexpr int kProofBytes = 16;
} // namespace

SmsCenter::SmsCenter(const Clock& clock)
    : _clock(clock) {}

void SmsCenter::send(const QString& phone) {
    const QString code = randomDigits(kCodeDigits);
    _pending.insert(phone, {code, _clock.now() + kCodeLifetimeSeconds, 0});
    _lastSent.insert(phone, code);
    foundation::log(QStringLiteral("SMS to %1: verification code %2").arg(phone, code));
}

QString SmsCenter::validate(const QString& phone, const QString& code) {
    const auto it = _pending.find(phone);
    if (it == _pending.end()) {
        return {};
    }
    if (_clock.now() >= it->expiresAt) {
        _pending.erase(it);
        return {};
    }
    if (!constantTimeEquals(code.toUtf8(), it->code.toUtf8())) {
        if (++it->attempts >= kMaxAttempts) {
            _pending.erase(it);
        }
        return {};
    }
    _pending.erase(it);
    const QString proof = randomHex(kProofBytes);
    _proofs.insert(phone, {proof, _clock.now() + kCodeLifetimeSeconds});
    return proof;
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
