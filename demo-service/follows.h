#pragma once

#include <QHash>
#include <QJsonArray>
#include <QString>
#include <QStringList>

namespace demo {

// Which products each account follows, for the run: the fixture's follows plus what the follow
// endpoint changes. Product ids are kept as text, in the order they were followed.
class Follows {
public:
    // Entries of the form { "userid": 10086, "product_ids": [1001, ...] }.
    void load(const QJsonArray& entries);

    // Following twice keeps one entry; unfollowing what is not followed changes nothing.
    void follow(qint64 userId, const QString& productId);
    void unfollow(qint64 userId, const QString& productId);
    [[nodiscard]] bool isFollowing(qint64 userId, const QString& productId) const;
    [[nodiscard]] QStringList productIds(qint64 userId) const { return _byUser.value(userId); }

private:
    QHash<qint64, QStringList> _byUser;
};

} // namespace demo
