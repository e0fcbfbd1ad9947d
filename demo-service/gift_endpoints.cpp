/*
 * Serves the caller's gift orders. Each of the user's orders is matched to a fixture product
 * through its first detail line. Only orders whose product is of kind "gift" are returned, with
 * the order's id, status and shop and the product's picture, name and post_time.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

const QString kProducts = QStringLiteral("products");
const QString kProductId = QStringLiteral("product_id");

// The user's orders of gifts, newest first: per order its first product, with the shop and the
// day until which the gift can be collected ("post_time").
Reply getCaptchaList(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    QJsonArray gifts;
    for (const QJsonObject& order : state.orders.ofUser(account->id)) {
        // Only the first detail entry picks the product, so any further products of an order are
        // not looked at.
        const QJsonValue productId =
            order.value(QStringLiteral("detail")).toArray().first().toObject().value(kProductId);
        const QJsonObject product =
            state.fixtures.findById(kProducts, kProducts, kProductId, idText(productId));
        // A product that is not found is an empty object and has no kind, so it is skipped like
        // any order for a ticket.
        if (product.value(QStringLiteral("kind")).toString() != QLatin1String("gift")) {
            continue;
        }
        gifts.append(QJsonObject{
            {QStringLiteral("orderid"), order.value(QStringLiteral("orderid"))},
            {kProductId, product.value(kProductId)},
            {QStringLiteral("status"), order.value(QStringLiteral("status"))},
            {QStringLiteral("product_info"),
             QJsonObject{{QStringLiteral("index_pic_url"), product.value(QStringLiteral("index_pic_url"))},
                         {QStringLiteral("post_time"), product.value(QStringLiteral("post_time"))},
                         {QStringLiteral("name"), product.value(QStringLiteral("name"))},
                         {QStringLiteral("shop_name"), order.value(QStringLiteral("shop_name"))}}},
        });
    }
    return success({{QStringLiteral("captcha_list"), gifts}});
}

} // namespace

void addGiftEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/order/getCaptchaList")), withState(state, getCaptchaList));
}

} // namespace demo
