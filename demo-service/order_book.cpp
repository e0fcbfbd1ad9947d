/*
 * Keeps the run's orders in a deque, fixture orders first and then those added, plus a map from a
 * user's won product to the order made from it. add gives each new order an id made of the run
 * prefix and a six-digit sequence, and copies that id into every detail line. markPaid gives an
 * order a fresh eight-digit pickup code. Lookups scan the deque by id and owner.
 */
#include "demo-service/order_book.h"

#include "demo-service/fixtures.h"
#include "demo-service/secrets.h"

#include <algorithm>

namespace demo {

namespace {

const QString kOrderId = QStringLiteral("orderid");
const QString kUserId = QStringLiteral("userid");
const QString kCaptcha = QStringLiteral("captcha");
const QString kStatus = QStringLiteral("status");
const QString kDetail = QStringLiteral("detail");
constexpr int kCaptchaDigits = 8;
constexpr int kSequenceDigits = 6;

} // namespace

OrderBook::OrderBook(qint64 runStartedAtMs)
    : _idPrefix(QStringLiteral("QL%1").arg(runStartedAtMs)) {}

void OrderBook::load(const QJsonArray& orders) {
    for (const QJsonValue& entry : orders) {
        _orders.push_back(entry.toObject());
    }
}

QJsonObject& OrderBook::add(QJsonObject order, qint64 userId) {
    QString orderId;
    do {
        // The loop skips any id that a loaded fixture order already holds; the field width pads to
        // six digits but lets a larger sequence grow longer.
        orderId = _idPrefix + QStringLiteral("%1").arg(++_sequence, kSequenceDigits, 10, QLatin1Char('0'));
    } while (idTaken(orderId));
    order.insert(kOrderId, orderId);
    order.insert(kUserId, userId);
    QJsonArray detail;
    for (const QJsonValue& item : order.value(kDetail).toArray()) {
        QJsonObject line = item.toObject();
        line.insert(kOrderId, orderId);
        detail.append(line);
    }
    order.insert(kDetail, detail);
    _orders.push_back(order);
    // A deque keeps references to its elements valid across push_back, so the returned reference
    // stays usable while later orders are added.
    return _orders.back();
}

QJsonObject* OrderBook::ofWin(qint64 userId, const QString& productId) {
    const QString orderId = _orderOfWin.value({userId, productId});
    // A win with no recorded order gives an empty id and so nullptr without a scan.
    return orderId.isEmpty() ? nullptr : find(orderId, userId);
}

void OrderBook::recordWin(const QJsonObject& order, qint64 userId, const QString& productId) {
    _orderOfWin.insert({userId, productId}, order.value(kOrderId).toString());
}

QJsonObject* OrderBook::find(const QString& orderId, qint64 userId) {
    for (QJsonObject& order : _orders) {
        if (order.value(kOrderId).toString() == orderId && order.value(kUserId).toInteger() == userId) {
            return &order;
        }
    }
    return nullptr;
}

QList<QJsonObject> OrderBook::ofUser(qint64 userId) const {
    QList<QJsonObject> mine;
    // Newest first; orders made within the same second keep the order they were made in, newest first.
    std::copy_if(_orders.crbegin(), _orders.crend(), std::back_inserter(mine),
                 [userId](const QJsonObject& order) { return order.value(kUserId).toInteger() == userId; });
    std::stable_sort(mine.begin(), mine.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(QStringLiteral("created_at")).toInteger() >
               b.value(QStringLiteral("created_at")).toInteger();
    });
    return mine;
}

void OrderBook::markPaid(QJsonObject& order, qint64 now) {
    QString captcha;
    do {
        captcha = randomDigits(kCaptchaDigits);
    } while (captchaTaken(captcha));
    order.insert(kStatus, kAwaitingPickup);
    order.insert(QStringLiteral("pay_at"), now);
    order.insert(QStringLiteral("updated_at"), now);
    order.insert(kCaptcha, captcha);
}

QJsonObject OrderBook::publicView(QJsonObject order) {
    // Works on a copy taken by value, so the stored order keeps its owner and its code.
    order.remove(kUserId);
    order.remove(kCaptcha);
    return order;
}

QString OrderBook::captchaOf(const QJsonObject& order) {
    return idText(order.value(kCaptcha));
}

bool OrderBook::idTaken(const QString& orderId) const {
    return std::any_of(_orders.cbegin(), _orders.cend(), [&orderId](const QJsonObject& order) {
        return order.value(kOrderId).toString() == orderId;
    });
}

bool OrderBook::captchaTaken(const QString& captcha) const {
    return std::any_of(_orders.cbegin(), _orders.cend(),
                       [&captcha](const QJsonObject& order) { return captchaOf(order) == captcha; });
}

} // namespace demo
