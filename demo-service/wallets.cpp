#include "demo-service/wallets.h"

#include <QJsonObject>
#include <algorithm>

namespace demo {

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

Wallets::Payment Wallets::pay(Account& account, qint64 amountCents, const QString& password, qint64 now,
                              const QString& orderId) {
    const auto stored = _paymentPasswords.constFind(account.id);
    if (stored != _paymentPasswords.constEnd() && !stored->matches(password)) {
        return Payment::WrongPassword;
    }
    if (account.balanceCents < amountCents) {
        return Payment::InsufficientBalance;
    }
    if (stored == _paymentPasswords.constEnd()) {
        _paymentPasswords.insert(account.id, PasswordHash::make(password));
    }
    account.balanceCents -= amountCents;
    _records.append({account.id, 1, amountCents, now, orderId});
    return Payment::Paid;
}

QList<WalletRecord> Wallets::records(qint64 userId) const {
    QList<WalletRecord> mine;
    std::copy_if(_records.cbegin(), _records.cend(), std::back_inserter(mine),
                 [userId](const WalletRecord& record) { return record.userId == userId; });
    std::stable_sort(mine.begin(), mine.end(),
                     [](const WalletRecord& a, const WalletRecord& b) { return a.createdAt > b.createdAt; });
    return mine;
}

} // namespace demo
