#pragma once

#include "demo-service/attempt_window.h"
#include "demo-service/client_rate.h"
#include "demo-service/clock.h"

#include <QHash>
#include <QString>
#include <deque>

namespace demo {

// Why a code request or a code check is refused for now. Busy: the counts of code requests have
// no room for another phone or client while every place holds one that has to wait.
struct SmsLimit {
    enum class Kind { None, TooSoon, HourlyLimit, TooManyWrongCodes, ClientLimit, ClientWrongCodes, Busy };
    Kind kind = Kind::None;
    qint64 waitSeconds = 0;

    [[nodiscard]] bool refused() const { return kind != Kind::None; }
};

// Sends SMS codes (to the log) and turns a correct code into a one-time proof token that
// registration and password reset carry. Each phone may ask for one code a minute and ten an
// hour, and may guess wrong ten times an hour whatever codes it asked for; each client (a remote
// address) may have five codes sent a minute and thirty an hour, and may guess wrong ten times a
// minute and thirty an hour whatever the phones, so that no client fills the counts of phones
// with locks. While clients together have filled the counts of wrong guesses with locks, the
// guesses of phones and clients without a place are checked uncounted; a code is spent after
// kMaxAttempts wrong guesses whatever the counts. Codes and proofs are forgotten when their
// validity ends.
class SmsCenter {
public:
    static constexpr int kCodeLifetimeSeconds = 600;
    // Wrong guesses that spend one code.
    static constexpr int kMaxAttempts = 5;
    static constexpr int kWrongGuessesPerHour = 10;
    static constexpr int kCodesPerHour = 10;
    static constexpr qint64 kSecondsBetweenCodes = 60;
    static constexpr int kCodesPerClientPerMinute = ClientRate::kPerMinute;
    static constexpr int kCodesPerClientPerHour = ClientRate::kPerHour;
    // As many a minute as one phone may guess wrong in an hour.
    static constexpr int kWrongCodesPerClientPerMinute = kWrongGuessesPerHour;
    static constexpr int kWrongCodesPerClientPerHour = 30;

    explicit SmsCenter(const Clock& clock);

    [[nodiscard]] SmsLimit send(const QString& phone, const QString& client);
    // The proof token in *proof, or an empty text when the code is wrong or spent.
    [[nodiscard]] SmsLimit validate(const QString& phone, const QString& code, const QString& client,
                                    QString* proof);
    // True once for a proof issued to this phone; the proof is spent.
    [[nodiscard]] bool redeemProof(const QString& phone, const QString& proof);
    // The last code sent to the phone while it is valid, also once it is spent; for tests.
    [[nodiscard]] QString lastCode(const QString& phone) const { return _lastSent.value(phone).code; }
    [[nodiscard]] qsizetype pendingCount() const { return _pending.size(); }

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
    // Phones in the order their codes or proofs expire: every one lasts as long.
    using Expiries = std::deque<std::pair<qint64, QString>>;

    void dropExpired();

    const Clock& _clock;
    AttemptWindow _lastMinute;
    AttemptWindow _lastHour;
    AttemptWindow _wrongGuesses;
    ClientRate _codesPerClient;
    ClientRate _wrongCodesPerClient;
    QHash<QString, Pending> _pending;
    QHash<QString, Pending> _lastSent;
    QHash<QString, Proof> _proofs;
    Expiries _codeExpiries;
    Expiries _proofExpiries;
};

} // namespace demo
