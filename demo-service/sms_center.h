#pragma once

#include "demo-service/clock.h"

#include <QHash>
#include <QString>

namespace demo {

// Sends SMS codes (to the log) and turns a correct code into a one-time proof token that
// registration and password reset carry.
class SmsCenter {
public:
    static constexpr int kCodeLifetimeSeconds = 600;
    static constexpr int kMaxAttempts = 5;

    explicit SmsCenter(const Clock& clock);

    void send(const QString& phone);
    // The proof token, or an empty text when the code is wrong or spent.
    [[nodiscard]] QString validate(const QString& phone, const QString& code);
    // True once for a proof issued to this phone; the proof is spent.
    [[nodiscard]] bool redeemProof(const QString& phone, const QString& proof);
    [[nodiscard]] QString lastCode(const QString& phone) const { return _lastSent.value(phone); }

private:
    struct Pending {
        QString code;
        qint64 expiresAt = 0;
        int attempts = 0;
    };
    struct Proof {
        QString token;
        qint64 expiresAt = 0;
    };
    const Clock& _clock;
    QHash<QString, Pending> _pending;
    QHash<QString, Proof> _proofs;
    QHash<QString, QString> _lastSent;
};

} // namespace demo
