#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <deque>

namespace demo {

// The orders of the run: the fixture's plus those created since start. An order is kept as the
// JSON object the order replies show, plus two keys no reply carries as they are: "userid" (the
// owner) and "captcha" (the pickup code, once paid).
class OrderBook {
public:
    static constexpr int kUnpaid = 50001;
    static constexpr int kAwaitingPickup = 50006;

    // Ids of this run start with the time it started, in milliseconds since 1970, so that an id
    // an app keeps from an earlier run never names another order.
    explicit OrderBook(qint64 runStartedAtMs);

    void load(const QJsonArray& orders);

    // Adds the order under a fresh "orderid" and answers it.
    QJsonObject& add(QJsonObject order, qint64 userId);
    // The order made from the user's won snatch of the product, or nullptr; one per win.
    [[nodiscard]] QJsonObject* ofWin(qint64 userId, const QString& productId);
    void recordWin(const QJsonObject& order, qint64 userId, const QString& productId);
    // The user's order with that id, or nullptr.
    [[nodiscard]] QJsonObject* find(const QString& orderId, qint64 userId);
    // The user's orders, newest first.
    [[nodiscard]] QList<QJsonObject> ofUser(qint64 userId) const;
    // Marks an unpaid order paid and gives it a pickup code no other order has.
    void markPaid(QJsonObject& order, qint64 now);

    // The order as replies show it: without the owner and the pickup code.
    [[nodiscard]] static QJsonObject publicView(QJsonObject order);
    [[nodiscard]] static QString captchaOf(const QJsonObject& order);

private:
    [[nodiscard]] bool idTaken(const QString& orderId) const;
    [[nodiscard]] bool captchaTaken(const QString& captcha) const;

    std::deque<QJsonObject> _orders;
    QHash<QPair<qint64, QString>, QString> _orderOfWin;
    QString _idPrefix;
    int _sequence = 0;
};

} // namespace demo
