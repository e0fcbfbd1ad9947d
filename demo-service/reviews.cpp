/*
 * Keeps the published reviews and the items awaiting a review, both as JSON objects that carry the
 * owner's user id internally. Every answer is a copy with that id stripped. Published reviews stay
 * newest first, because load keeps the fixture's order and publish puts each new one at the front.
 * awaitReview files a pending item under a fresh counter id, and publish moves it, matched by id
 * and user, into the published list.
 */
#include "demo-service/reviews.h"

#include "demo-service/fixtures.h"

#include <algorithm>

namespace demo {

namespace {

const QString kId = QStringLiteral("id");
const QString kUserId = QStringLiteral("userid");
const QString kProductId = QStringLiteral("product_id");
const QString kCommentId = QStringLiteral("comment_id");

} // namespace

void Reviews::load(const QJsonArray& comments) {
    for (const QJsonValue& comment : comments) {
        _published.push_back(comment.toObject());
        // The counter ends one past the largest comment_id seen, so fresh pending ids never reuse
        // a fixture id. For example, ids 3 and 7 leave it at 8.
        _nextId = std::max(_nextId, comment.toObject().value(kCommentId).toInteger() + 1);
    }
}

QJsonArray Reviews::ofProduct(const QString& productId) const {
    QJsonArray reviews;
    for (const QJsonObject& review : _published) {
        if (idText(review.value(kProductId)) == productId) {
            QJsonObject shown = review;
            shown.remove(kUserId);
            reviews.append(shown);
        }
    }
    return reviews;
}

QJsonObject Reviews::awaitReview(const QJsonObject& product, qint64 userId, qint64 now) {
    // The stored item keeps userid so that pending and pendingOf can match the owner; the returned
    // copy drops it.
    QJsonObject item{
        {kId, _nextId++},
        {kProductId, product.value(kProductId)},
        {QStringLiteral("pname"), product.value(QStringLiteral("name"))},
        {QStringLiteral("price"), product.value(QStringLiteral("price"))},
        {QStringLiteral("old_price"), product.value(QStringLiteral("old_price"))},
        {QStringLiteral("index_pic_url"), product.value(QStringLiteral("index_pic_url"))},
        {QStringLiteral("created_at"), now},
        {kUserId, userId},
    };
    _pending.append(item);
    item.remove(kUserId);
    return item;
}

const QJsonObject* Reviews::pending(const QString& commentId, qint64 userId) const {
    const auto it = std::find_if(_pending.cbegin(), _pending.cend(), [&](const QJsonObject& item) {
        // Both the id and the owner must match, so another user's id gives nullptr. The pointer
        // points into _pending and is valid only until that list changes.
        return idText(item.value(kId)) == commentId && item.value(kUserId).toInteger() == userId;
    });
    return it == _pending.cend() ? nullptr : &*it;
}

QList<QJsonObject> Reviews::pendingOf(qint64 userId) const {
    QList<QJsonObject> mine;
    // Items of the same second keep the order they came in, the later first.
    for (auto it = _pending.crbegin(); it != _pending.crend(); ++it) {
        if (it->value(kUserId).toInteger() == userId) {
            QJsonObject item = *it;
            item.remove(kUserId);
            mine.append(item);
        }
    }
    std::stable_sort(mine.begin(), mine.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("created_at")).toInteger() >
               b.value(QStringLiteral("created_at")).toInteger();
    });
    return mine;
}

QList<QJsonObject> Reviews::writtenBy(qint64 userId) const {
    QList<QJsonObject> written;
    for (QJsonObject review : _published) {
        if (review.value(kUserId).toInteger() == userId) {
            review.remove(kUserId);
            written.append(review);
        }
    }
    return written;
}

bool Reviews::isPhotoUsed(const QString& url) const {
    return std::any_of(_published.cbegin(), _published.cend(), [&url](const QJsonObject& review) {
        return review.value(QStringLiteral("pic_urls")).toArray().contains(url);
    });
}

QStringList Reviews::photoUrls() const {
    QStringList urls;
    for (const QJsonObject& review : _published) {
        for (const QJsonValue& url : review.value(QStringLiteral("pic_urls")).toArray()) {
            urls.append(url.toString());
        }
    }
    return urls;
}

void Reviews::publish(const QString& commentId, qint64 userId, QJsonObject review) {
    const QJsonObject* item = pending(commentId, userId);
    if (item == nullptr) {
        // Without a matching pending item, nothing is published and no error is given.
        return;
    }
    // The pending item's fields are copied before removeAt, because item points into _pending and
    // is invalid afterwards.
    review.insert(kCommentId, item->value(kId));
    review.insert(kProductId, item->value(kProductId));
    review.insert(kUserId, userId);
    // The pointer's distance from the list's data gives the item's index.
    _pending.removeAt(item - _pending.constData());
    _published.push_front(review);
}

} // namespace demo
