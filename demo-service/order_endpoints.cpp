/*
 * Serves the order endpoints: creating an unpaid order from a won snatch, paying it from the
 * wallet, showing one order with its pickup code, and listing the user's orders. Each handler
 * first passes state.authorise with the fields it needs. Payment is deferred: payOrder checks the
 * password through runGuess. finishPayment then re-reads the order, account and wallet before it
 * charges the wallet and marks the order paid.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace demo {

namespace {

const QString kProducts = QStringLiteral("products");
const QString kProductId = QStringLiteral("product_id");
const QString kDetail = QStringLiteral("detail");

QJsonObject product(const ServiceState& state, const QString& productId) {
    return state.fixtures.findById(kProducts, kProducts, kProductId, productId);
}

// What an order's rows carry of their product.
QJsonObject productSummary(const QJsonObject& product) {
    QJsonObject summary;
    for (const char* key : {"product_id", "name", "index_pic_url", "price", "old_price"}) {
        summary.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    return summary;
}

bool isPaymentPassword(const QString& password) {
    // Anchored at both ends, so "1234567" or "12345a" do not match.
    static const QRegularExpression pattern(QStringLiteral("^\\d{6}$"));
    return pattern.match(password).hasMatch();
}

Reply orderCreated(const ServiceState& state, const QJsonObject& order, qint64 userId) {
    return success({
        {QStringLiteral("order_info"), OrderBook::publicView(order)},
        {QStringLiteral("is_setpay"), state.wallets.hasPaymentPassword(userId)},
    });
}

// A won snatch becomes one unpaid order for the signed-in user, of one unit at the product's
// price, collected at the merchant's shop, its delivery fields bounded as an address's are; the
// request's "count" is not read. Asking again for
// the same win answers the order already made while it is unpaid.
Reply createTriggerOrder(ServiceState& state, const Request& request) {
    Reply refusal;
    // The list names the fields this endpoint needs; a null account means refusal already holds
    // the reply.
    Account* account = state.authorise(request, &refusal, {"product_id", "name", "address", "phone", "post"});
    if (account == nullptr) {
        return refusal;
    }
    const Fields& fields = request.fields;
    // overlongField names a delivery field that is too long, or gives an empty string when all
    // fit; that name becomes the failure's text.
    if (const QString tooLong = Addresses::overlongField(fields); !tooLong.isEmpty()) {
        return failure(Status::AddressFieldTooLong, tooLong);
    }
    const QJsonObject goods = product(state, fields.value(kProductId));
    if (goods.isEmpty()) {
        return failure(Status::UnknownId, QStringLiteral("商品不存在"));
    }
    // The id is read back from the product found, not from the request, so the win check and the
    // win map use the fixture's form of the id.
    const QString productId = idText(goods.value(kProductId));
    if (!state.goods.hasWon(account->id, productId)) {
        return failure(Status::NotWon, QStringLiteral("请先抢购该商品"));
    }
    // A repeat request for the same win returns the existing unpaid order instead of making
    // another; once that order is paid, the request is refused.
    if (const QJsonObject* made = state.orders.ofWin(account->id, productId)) {
        if (made->value(QStringLiteral("status")).toInt() != OrderBook::kUnpaid) {
            return failure(Status::OrderNotPayable, QStringLiteral("该商品已下单并支付"));
        }
        return orderCreated(state, *made, account->id);
    }
    // A missing merchant does not stop the order; shop_name is then read from an empty object.
    const QJsonObject merchant =
        state.fixtures.findById(QStringLiteral("merchants"), QStringLiteral("merchants"),
                                QStringLiteral("buid"), idText(goods.value("buid")));
    const qint64 now = state.clock.now();
    const QJsonObject line{
        {QStringLiteral("pname"), goods.value(QStringLiteral("name"))},
        {kProductId, goods.value(kProductId)},
        {QStringLiteral("count"), 1},
    };
    // The order has one line of count 1 at the product's own price; add then sets orderid and
    // userid and copies orderid into that line.
    const QJsonObject& order = state.orders.add(
        {
            {QStringLiteral("buid"), goods.value(QStringLiteral("buid"))},
            {QStringLiteral("shop_name"), merchant.value(QStringLiteral("shop_name"))},
            {QStringLiteral("subject"), goods.value(QStringLiteral("name"))},
            {QStringLiteral("price"), goods.value(QStringLiteral("price"))},
            {QStringLiteral("content"), goods.value(QStringLiteral("sale_title"))},
            {QStringLiteral("status"), OrderBook::kUnpaid},
            {QStringLiteral("name"), fields.value(QStringLiteral("name"))},
            {QStringLiteral("phone"), fields.value(QStringLiteral("phone"))},
            {QStringLiteral("address"), fields.value(QStringLiteral("address"))},
            {QStringLiteral("post"), fields.value(QStringLiteral("post"))},
            {QStringLiteral("created_at"), now},
            {QStringLiteral("updated_at"), now},
            {QStringLiteral("pay_at"), 0},
            {kDetail, QJsonArray{line}},
        },
        account->id);
    // Recording the win after add ties later requests for the same win to this order.
    state.orders.recordWin(order, account->id, productId);
    return orderCreated(state, order, account->id);
}

// Why the user's order cannot be paid, or nothing when it can.
std::optional<Reply> refusalToPay(const QJsonObject* order) {
    if (order == nullptr) {
        return failure(Status::UnknownId, QStringLiteral("订单不存在"));
    }
    if (order->value(QStringLiteral("status")).toInt() != OrderBook::kUnpaid) {
        return failure(Status::OrderNotPayable, QStringLiteral("该订单已支付"));
    }
    return std::nullopt;
}

// An absent password becomes an empty array, so "no password before" and "no password now" compare
// equal.
QByteArray hashOf(const std::optional<PasswordHash>& password) {
    return password ? password->hash : QByteArray();
}

// Pays once the worker's check is in; the order and the wallet may have changed meanwhile.
void finishPayment(ServiceState& state, qint64 userId, const QString& orderId,
                   const std::optional<PasswordHash>& checkedAgainst, const PasswordHash& verified,
                   const Respond& respond) {
    // A first payment password set by another payment while this one was hashed: check again.
    if (hashOf(state.wallets.paymentPassword(userId)) != hashOf(checkedAgainst)) {
        respond(busy());
        return;
    }
    QJsonObject* order = state.orders.find(orderId, userId);
    Account* account = state.accounts.byId(userId);
    // When the order is refused, that refusal is the reply; otherwise a vanished account is
    // answered as an unknown token.
    if (auto refusal = refusalToPay(order); refusal || account == nullptr) {
        respond(refusal.value_or(ServiceState::tokenRefusal(TokenStore::Check::Unknown)));
        return;
    }
    // Cents are rounded to the nearest: a price of 19.9 gives 1990, although 19.9 * 100 is
    // slightly below 1990 in floating point.
    const auto amountCents = std::llround(order->value(QStringLiteral("price")).toDouble() * 100);
    const qint64 now = state.clock.now();
    // Only InsufficientBalance is refused here; any other result goes on to mark the order paid.
    if (state.wallets.pay(*account, amountCents, verified, now, orderId) ==
        Wallets::Payment::InsufficientBalance) {
        respond(failure(Status::InsufficientBalance, QStringLiteral("余额不足")));
        return;
    }
    // The order is marked paid only after the wallet has been charged, and awaitReviewsOf gets the
    // same time.
    state.orders.markPaid(*order, now);
    state.awaitReviewsOf(*order, now);
    respond(success());
}

// Pays an unpaid order from the balance. The payment password is checked on a worker, or, the
// first time, hashed there to become the user's; each check counts against the user before it
// runs. The amount is the order's own price; the request's "price" is not read.
void payOrder(ServiceState& state, const Request& request, const Respond& respond) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {"order_id", "pay_pwd"});
    if (account == nullptr) {
        respond(refusal);
        return;
    }
    const QString orderId = request.fields.value(QStringLiteral("order_id"));
    // A missing order, another user's order or an order that is not unpaid is refused before
    // runGuess, so such requests count no guess.
    if (auto refused = refusalToPay(state.orders.find(orderId, account->id))) {
        respond(*refused);
        return;
    }
    const QString password = request.fields.value(QStringLiteral("pay_pwd"));
    // A malformed password is refused before runGuess, so it does not count as a wrong guess.
    if (!isPaymentPassword(password)) {
        respond(failure(Status::WrongPayPassword, QStringLiteral("支付密码为6位数字")));
        return;
    }
    // The hash is captured now; finishPayment compares it with the wallet's hash at that later
    // point.
    const std::optional<PasswordHash> current = state.wallets.paymentPassword(account->id);
    state.runGuess<std::optional<PasswordHash>>(
        state.wrongPaymentPasswords, QString::number(account->id), request, respond,
        [current, password]() -> std::optional<PasswordHash> {
            // With no payment password yet, the entered six digits are hashed to become the new
            // password.
            if (!current) {
                return PasswordHash::make(password);
            }
            // A wrong password yields nullopt, which the next callback answers as a wrong
            // password.
            return current->matches(password) ? current : std::nullopt;
        },
        [&state, userId = account->id, orderId, current, respond](std::optional<PasswordHash> verified) {
            if (!verified) {
                respond(failure(Status::WrongPayPassword, QStringLiteral("支付密码错误")));
                return false;
            }
            finishPayment(state, userId, orderId, current, *verified, respond);
            return true;
        },
        [](qint64 wait) {
            return failure(Status::TooManyWrongPayPasswords,
                           QStringLiteral("支付密码错误次数过多，请%1分钟后再试").arg(minutesToWait(wait)));
        });
}

// One order with its product and, once paid, its pickup code.
Reply getCaptchaDetail(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, {"order_id"});
    if (account == nullptr) {
        return refusal;
    }
    const QJsonObject* order =
        state.orders.find(request.fields.value(QStringLiteral("order_id")), account->id);
    if (order == nullptr) {
        return failure(Status::UnknownId, QStringLiteral("订单不存在"));
    }
    // A product_id sent in the request takes precedence over the product of the order's first
    // detail line.
    QString productId = request.fields.value(kProductId);
    if (productId.isEmpty()) {
        productId = idText(order->value(kDetail).toArray().first().toObject().value(kProductId));
    }
    const QString captcha = OrderBook::captchaOf(*order);
    return success({
        {QStringLiteral("order_info"), OrderBook::publicView(*order)},
        {QStringLiteral("product_info"), product(state, productId)},
        {QStringLiteral("cap_info"), captcha.isEmpty()
                                         ? QJsonValue()
                                         : QJsonObject{{QStringLiteral("captcha"), captcha},
                                                       {QStringLiteral("orderid"), order->value("orderid")}}},
    });
}

// Every order of the user, newest first, each row with its product.
Reply getAllOrder(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    QJsonArray all;
    // Each row is the order's public view whose detail lines each gain a product summary; a
    // product missing from the fixtures gives an empty summary.
    for (const QJsonObject& order : state.orders.ofUser(account->id)) {
        QJsonObject shown = OrderBook::publicView(order);
        QJsonArray detail;
        for (const QJsonValue& item : order.value(kDetail).toArray()) {
            QJsonObject line = item.toObject();
            line.insert(QStringLiteral("product"),
                        productSummary(product(state, idText(line.value(kProductId)))));
            detail.append(line);
        }
        shown.insert(kDetail, detail);
        all.append(shown);
    }
    return success({{QStringLiteral("all_order"), all}});
}

} // namespace

void addOrderEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/order/createTriggerOrder")), withState(state, createTriggerOrder));
    // Deferred because payOrder answers through respond once the password check has run.
    router.postDeferred(api(QStringLiteral("/order/payOrder")), withState(state, payOrder));
    router.post(api(QStringLiteral("/order/getCaptchaDetail")), withState(state, getCaptchaDetail));
    router.post(api(QStringLiteral("/order/getAllOrder")), withState(state, getAllOrder));
}

} // namespace demo
