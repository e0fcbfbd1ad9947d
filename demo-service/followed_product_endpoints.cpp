/*
 * Serves the caller's followed products. After authorising the request, it looks each followed id
 * up in the products fixture and copies a few fields under the names the client reads. It then
 * returns them sorted by rush_time in a success envelope.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <algorithm>

namespace demo {

namespace {

// The caller's followed products, earliest snatch start first, so that one day's products lie
// next to each other.
Reply followedProductList(ServiceState& state, const Request& request) {
    Reply refusal;
    // When authorise returns null, the reply it left in refusal is returned as it is.
    const Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    QList<QJsonObject> items;
    for (const QString& productId : state.follows.productIds(account->id)) {
        const QJsonObject product = state.fixtures.findById(
            QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("product_id"), productId);
        // A followed id that no longer matches a product is skipped, not answered with empty
        // fields.
        if (product.isEmpty()) {
            continue;
        }
        items.append(QJsonObject{
            {QStringLiteral("product_id"), product.value(QStringLiteral("product_id"))},
            {QStringLiteral("pname"), product.value(QStringLiteral("name"))},
            {QStringLiteral("rush_time"), product.value(QStringLiteral("rush_time"))},
            {QStringLiteral("index_pic_url"), product.value(QStringLiteral("index_pic_url"))},
            {QStringLiteral("price"), product.value(QStringLiteral("price"))},
        });
    }
    const QString rushTime = QStringLiteral("rush_time");
    // The sort is stable, so products with the same rush_time keep the order they were followed
    // in. A missing rush_time reads as 0 and sorts first.
    std::stable_sort(items.begin(), items.end(),
                     [&rushTime](const QJsonObject& left, const QJsonObject& right) {
                         return left.value(rushTime).toDouble() < right.value(rushTime).toDouble();
                     });
    QJsonArray followList;
    for (const QJsonObject& item : items) {
        followList.append(item);
    }
    return success({{QStringLiteral("follow_list"), followList}});
}

} // namespace

void addFollowedProductEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/relate/getFollowedProductList")), withState(state, followedProductList));
}

} // namespace demo
