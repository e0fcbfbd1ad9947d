/*
 * Keeps the run's accounts as a list of shared pointers, filled from the fixture's user array by
 * load and extended by create. byPhone and byId walk the list in order and hand out raw pointers
 * into the accounts the list owns; the list only grows in this class, so those pointers stay
 * valid. load raises _nextId past every id it reads, so create numbers new accounts after the
 * highest loaded one; creating before loading could hand out an id that a loaded account then
 * repeats.
 */
#include "demo-service/accounts.h"

#include <QJsonObject>

namespace demo {

namespace {
constexpr int kDecoyPasswordBytes = 32;
}

Accounts::Accounts()
    : _decoy(PasswordHash::make(randomHex(kDecoyPasswordBytes))) {}

void Accounts::load(const QJsonArray& users) {
    for (const QJsonValue& value : users) {
        const QJsonObject user = value.toObject();
        auto account = std::make_shared<Account>();
        // A field missing from the fixture falls back to 0 or an empty text, except avatar (the
        // default path) and ulevel (1); salt and hash arrive as hex text and are kept as raw
        // bytes.
        account->id = user.value(QStringLiteral("userid")).toInteger();
        account->phone = user.value(QStringLiteral("phone")).toString();
        account->name = user.value(QStringLiteral("name")).toString();
        account->password.salt =
            QByteArray::fromHex(user.value(QStringLiteral("password_salt")).toString().toLatin1());
        account->password.hash =
            QByteArray::fromHex(user.value(QStringLiteral("password_hash")).toString().toLatin1());
        account->avatarPath =
            user.value(QStringLiteral("avatar")).toString(QLatin1String(kDefaultAvatarPath));
        account->level = user.value(QStringLiteral("ulevel")).toInt(1);
        account->balanceCents = user.value(QStringLiteral("balance")).toInteger();
        account->gold = user.value(QStringLiteral("gold")).toInt();
        account->lastLoginIp = user.value(QStringLiteral("lastloginip")).toString();
        account->lastLoginTime = user.value(QStringLiteral("lastlogintime")).toInteger();
        // Ids 7 and 3 loaded in that order still leave _nextId at 8; a duplicate id is appended
        // anyway, and byId then finds the first of them.
        _nextId = std::max(_nextId, account->id + 1);
        _accounts.append(std::move(account));
    }
}

Account* Accounts::byPhone(const QString& phone) {
    for (const auto& account : _accounts) {
        // An empty phone matches nothing, even an account loaded without a phone.
        if (!phone.isEmpty() && account->phone == phone) {
            return account.get();
        }
    }
    return nullptr;
}

Account* Accounts::byId(qint64 id) {
    for (const auto& account : _accounts) {
        if (account->id == id) {
            return account.get();
        }
    }
    return nullptr;
}

// Nothing here checks that the phone is unused; with two accounts on one phone, byPhone finds the
// earlier.
Account& Accounts::create(const QString& phone, const QString& name, PasswordHash password) {
    auto account = std::make_shared<Account>();
    account->id = _nextId++;
    account->phone = phone;
    account->name = name;
    account->password = std::move(password);
    account->avatarPath = QLatin1String(kDefaultAvatarPath);
    _accounts.append(account);
    return *account;
}

// The default path always comes first, then each other path once, in account order.
QStringList Accounts::avatarPaths() const {
    QStringList paths{QLatin1String(kDefaultAvatarPath)};
    for (const auto& account : _accounts) {
        if (!paths.contains(account->avatarPath)) {
            paths.append(account->avatarPath);
        }
    }
    return paths;
}

} // namespace demo
