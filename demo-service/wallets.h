#pragma once

#include "demo-service/accounts.h"
#include "demo-service/secrets.h"

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <optional>

namespace demo {

// One movement of a wallet: a payment of an order from the balance.
struct WalletRecord {
    qint64 userId = 0;
    int payType = 1;
    qint64 amountCents = 0;
    qint64 createdAt = 0;
    QString orderId;
};

// The money side of the run's accounts: the payment passwords (hashed) and the payment records.
// The balance itself is the account's `balanceCents`, which the login reply shows too; it only
// changes through pay().
class Wallets {
public:
    enum class Payment { Paid, InsufficientBalance };

    void load(const QJsonArray& records);

    [[nodiscard]] bool hasPaymentPassword(qint64 userId) const { return _paymentPasswords.contains(userId); }
    [[nodiscard]] std::optional<PasswordHash> paymentPassword(qint64 userId) const;
    // Takes the amount from the balance and records it (an amount of 0, a gift given away, neither
    // moves nor records anything). The password was checked against the account's beforehand, or
    // becomes its payment password when it has none yet. Nothing changes unless the answer is Paid.
    Payment pay(Account& account, qint64 amountCents, const PasswordHash& password, qint64 now,
                const QString& orderId);
    // The account's records, newest first.
    [[nodiscard]] QList<WalletRecord> records(qint64 userId) const;

private:
    QHash<qint64, PasswordHash> _paymentPasswords;
    QList<WalletRecord> _records;
};

} // namespace demo
