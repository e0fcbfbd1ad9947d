#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <deque>

namespace demo {

// The reviews of the run: the fixture's product reviews, those written since start, and the
// products that wait for their buyer's review. A product of a paid order waits under a fresh id
// (the review's "comment_id") until the buyer reviews it, once.
class Reviews {
public:
    // The product's reviews as the fixture lists them, newest first.
    void load(const QJsonArray& comments);

    // The product's reviews, newest first.
    [[nodiscard]] QJsonArray ofProduct(const QString& productId) const;
    // Makes the product wait for the user's review; `product` gives the name, prices and picture
    // the pending item shows. Answers the pending item.
    QJsonObject awaitReview(const QJsonObject& product, qint64 userId, qint64 now);
    // The user's pending item with that id, or nullptr.
    [[nodiscard]] const QJsonObject* pending(const QString& commentId, qint64 userId) const;
    // The user's pending items, newest first.
    [[nodiscard]] QList<QJsonObject> pendingOf(qint64 userId) const;
    // The reviews the user has written, newest first.
    [[nodiscard]] QList<QJsonObject> writtenBy(qint64 userId) const;
    // True when the photo is part of a review already.
    [[nodiscard]] bool isPhotoUsed(const QString& url) const;
    // The URLs of every published review's photos.
    [[nodiscard]] QStringList photoUrls() const;
    // Turns the pending item into the product's newest review.
    void publish(const QString& commentId, qint64 userId, QJsonObject review);

private:
    std::deque<QJsonObject> _published;
    QList<QJsonObject> _pending;
    qint64 _nextId = 1;
};

} // namespace demo
