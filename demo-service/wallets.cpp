/*
 * Keeps payment records and one payment password per account. load appends records from JSON
 * fixtures. pay checks the balance, stores the account's first payment password, and records any
 * non-zero payment. records returns one account's records, newest first.
 */
#include "demo-service/wallets.h"

#include <QJsonObject>
#include <algorithm>

namespace demo {

// Records are appended without clearing earlier ones. A missing pay_type reads as 1, and missing
// numbers read as 0.
void Wallets::load(const QJsonArray& records) {
    for (const QJsonValue& entry : records) {
        const QJsonObject record = entry.toObject();
        _records.append({record.value(QStringLiteral("userid")).toInteger(),
                         record.value(QStringLiteral("pay_type")).toInt(1),
                         record.value(QStringLiteral("order_price")).toInteger(),
                         record.value(QStringLiteral("created_at")).toInteger(),
                         record.value(QStringLiteral("orderid")).toString()});
    }
}

std::optional<PasswordHash> Wallets::paymentPassword(qint64 userId) const {
    const auto stored = _paymentPasswords.constFind(userId);
    return stored == _paymentPasswords.cend() ? std::nullopt : std::optional(*stored);
}

Wallets::Payment Wallets::pay(Account& account, qint64 amountCents, const PasswordHash& password, qint64 now,
                              const QString& orderId) {
    // The balance is checked first: a balance of 500 with a payment of 800 returns
    // InsufficientBalance and stores no password.
    if (account.balanceCents < amountCents) {
        return Payment::InsufficientBalance;
    }
    // Only the first password given for an account is stored; later payments never replace it.
    if (!_paymentPasswords.contains(account.id)) {
        _paymentPasswords.insert(account.id, password);
    }
    // A gift given away moves nothing, so it leaves no record of a movement.
    if (amountCents > 0) {
        account.balanceCents -= amountCents;
        _records.append({account.id, 1, amountCents, now, orderId});
    }
    return Payment::Paid;
}

QList<WalletRecord> Wallets::records(qint64 userId) const {
    QList<WalletRecord> mine;
    std::copy_if(_records.cbegin(), _records.cend(), std::back_inserter(mine),
                 [userId](const WalletRecord& record) { return record.userId == userId; });
    // stable_sort keeps records with equal createdAt in the order they were added.
    std::stable_sort(mine.begin(), mine.end(),
                     [](const WalletRecord& a, const WalletRecord& b) { return a.createdAt > b.createdAt; });
    return mine;
}

} // namespace demo
