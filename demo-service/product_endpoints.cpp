/*
 * Answers product info, following and unfollowing, and the snatch of a product. Product data comes
 * from the fixtures, while remaining and sold counts, follows and wins come from the live
 * ServiceState, so those figures change during the run. Info works with or without a signed-in
 * user. Follow and snatch return the authorisation refusal as it is when there is no account.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

QJsonObject productFixture(const ServiceState& state, const QString& id) {
    return state.fixtures.findById(QStringLiteral("products"), QStringLiteral("products"),
                                   QStringLiteral("product_id"), id);
}

Reply unknownProduct() {
    return failure(Status::UnknownId, QStringLiteral("商品不存在"));
}

QJsonObject business(const ServiceState& state, const QJsonObject& product) {
    const QJsonObject merchant =
        state.fixtures.findById(QStringLiteral("merchants"), QStringLiteral("merchants"),
                                QStringLiteral("buid"), idText(product.value(QStringLiteral("buid"))));
    QJsonObject business;
    // Copies four merchant fields. A key the merchant lacks is left out, as are all of them when
    // no merchant matches, because inserting an undefined QJsonValue adds nothing.
    for (const char* key : {"buid", "shop_name", "address", "tel"}) {
        business.insert(QLatin1String(key), merchant.value(QLatin1String(key)));
    }
    return business;
}

// The product's job offer, or null when it has none.
QJsonValue jobInfo(const ServiceState& state, const QJsonObject& product) {
    const QJsonObject job =
        state.fixtures.findById(QStringLiteral("jobs"), QStringLiteral("jobs"), QStringLiteral("id"),
                                idText(product.value(QStringLiteral("job_id"))));
    // An empty lookup becomes JSON null, so the reply always carries the job_info key.
    if (job.isEmpty()) {
        return QJsonValue::Null;
    }
    return QJsonObject{{QStringLiteral("id"), job.value(QStringLiteral("id"))},
                       {QStringLiteral("requirement"), job.value(QStringLiteral("requirement"))}};
}

// The signed-in user of a request that may come without a token; 0 when there is none or it is not valid.
qint64 optionalUser(ServiceState& state, const Request& request) {
    Reply refusal;
    // The refusal is discarded, so a bad or missing token only makes the answer anonymous instead
    // of failing the request.
    const Account* account = state.authorise(request, &refusal);
    return account ? account->id : 0;
}

Reply productInfo(ServiceState& state, const Request& request) {
    const QString id = request.fields.value(QStringLiteral("id"));
    if (id.isEmpty()) {
        return missingField(QStringLiteral("id"));
    }
    const QJsonObject product = productFixture(state, id);
    if (product.isEmpty()) {
        return unknownProduct();
    }
    QJsonObject info;
    for (const char* key : {"product_id", "name", "sale_title", "price", "old_price", "index_pic_url",
                            "pic_urls", "rush_time", "total_count", "attention"}) {
        info.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    // These counts come from the goods state rather than the fixture, so they reflect snatches
    // made since start.
    info.insert(QStringLiteral("remain_count"), state.goods.remainCountOf(product));
    info.insert(QStringLiteral("sale_count"), state.goods.saleCountOf(product));
    info.insert(QStringLiteral("business"), business(state, product));
    info.insert(QStringLiteral("job_info"), jobInfo(state, product));
    const qint64 user = optionalUser(state, request);
    // Without a signed-in user, is_follow is always false.
    info.insert(QStringLiteral("is_follow"), user != 0 && state.follows.isFollowing(user, id));
    return success({{QStringLiteral("product_info"), info}});
}

Reply followProduct(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal, {"product_id", "is_follow"});
    if (account == nullptr) {
        return refusal;
    }
    const QString id = request.fields.value(QStringLiteral("product_id"));
    if (productFixture(state, id).isEmpty()) {
        return unknownProduct();
    }
    // Only the exact text "0" unfollows; any other value follows.
    if (request.fields.value(QStringLiteral("is_follow")) == u"0") {
        state.follows.unfollow(account->id, id);
    } else {
        state.follows.follow(account->id, id);
    }
    return success();
}

// One snatch per user and product, from the start time on, while stock remains. The reply carries
// what the order confirmation shows and sends back.
Reply triggerShopping(ServiceState& state, const Request& request) {
    Reply refusal;
    const Account* account = state.authorise(request, &refusal, {"product_id"});
    if (account == nullptr) {
        return refusal;
    }
    const QString id = request.fields.value(QStringLiteral("product_id"));
    const QJsonObject product = productFixture(state, id);
    if (product.isEmpty()) {
        return unknownProduct();
    }
    // A snatch at exactly rush_time is allowed; only a start time still in the future is refused.
    if (product.value(QStringLiteral("rush_time")).toInteger() > state.clock.now()) {
        return failure(Status::NotStarted, QStringLiteral("抢购尚未开始，请稍后再来"));
    }
    // The checks run in this order. A user who already won hears that even after the product sells
    // out, and nobody hears about stock before the start time.
    if (state.goods.hasWon(account->id, id)) {
        return failure(Status::AlreadyWon, QStringLiteral("每人仅有1次机会，您已经抢过了"));
    }
    if (state.goods.remainCountOf(product) <= 0) {
        return failure(Status::SoldOut, QStringLiteral("手慢了，商品已被抢光"));
    }
    // The win is recorded before the reply is built, so a repeat call by the same user fails with
    // AlreadyWon.
    state.goods.recordWin(account->id, id);
    QJsonObject won;
    for (const char* key : {"product_id", "name", "price", "old_price", "index_pic_url"}) {
        won.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    won.insert(QStringLiteral("count"), 1);
    return success(won);
}

} // namespace

void addProductEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/product/getProductInfo")), withState(state, productInfo));
    router.post(api(QStringLiteral("/relate/followProduct")), withState(state, followProduct));
    router.post(api(QStringLiteral("/order/triggerShopping")), withState(state, triggerShopping));
}

} // namespace demo
