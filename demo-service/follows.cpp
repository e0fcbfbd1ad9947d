/*
 * Keeps each account's followed product ids as a list per user. load replays the fixture entries
 * through follow, which drops empty and duplicate ids. The queries use value(), so they never add
 * a user.
 */
#include "demo-service/follows.h"

#include "demo-service/fixtures.h"

#include <QJsonObject>

namespace demo {

void Follows::load(const QJsonArray& entries) {
    for (const QJsonValue& value : entries) {
        const QJsonObject entry = value.toObject();
        const qint64 userId = entry.value(QStringLiteral("userid")).toInteger();
        for (const QJsonValue& productId : entry.value(QStringLiteral("product_ids")).toArray()) {
            // idText makes the numeric id 1001 and the text "1001" one and the same id.
            follow(userId, idText(productId));
        }
    }
}

void Follows::follow(qint64 userId, const QString& productId) {
    // operator[] adds an empty list for a new user even when the id is then rejected.
    QStringList& followed = _byUser[userId];
    if (!productId.isEmpty() && !followed.contains(productId)) {
        followed.append(productId);
    }
}

void Follows::unfollow(qint64 userId, const QString& productId) {
    if (const auto found = _byUser.find(userId); found != _byUser.end()) {
        found->removeAll(productId);
    }
}

bool Follows::isFollowing(qint64 userId, const QString& productId) const {
    return _byUser.value(userId).contains(productId);
}

} // namespace demo
