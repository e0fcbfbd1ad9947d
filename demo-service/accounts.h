#pragma once

#include "demo-service/secrets.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <memory>

namespace demo {

struct Account {
    qint64 id = 0;
    QString phone;
    QString name;
    PasswordHash password;
    QString avatarPath;
    int level = 1;
    qint64 balanceCents = 0;
    int gold = 0;
    QString lastLoginIp;
    qint64 lastLoginTime = 0;
};

// The accounts of the run: the fixture's users plus those registered since start.
class Accounts {
public:
    static constexpr auto kDefaultAvatarPath = "/uavatar/default.png";
    // The app's hint asks for five to twenty characters; only the upper bound is held.
    static constexpr qsizetype kLongestName = 20;

    Accounts();

    void load(const QJsonArray& users);
    [[nodiscard]] Account* byPhone(const QString& phone);
    [[nodiscard]] Account* byId(qint64 id);
    Account& create(const QString& phone, const QString& name, PasswordHash password);
    [[nodiscard]] QStringList avatarPaths() const;
    // A hash no password matches: an unknown phone's login is checked against it, so that it
    // takes as long as a known one's.
    [[nodiscard]] const PasswordHash& decoy() const { return _decoy; }

private:
    PasswordHash _decoy;
    QList<std::shared_ptr<Account>> _accounts;
    qint64 _nextId = 1;
};

} // namespace demo
