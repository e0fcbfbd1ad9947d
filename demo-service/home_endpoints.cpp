/*
 * Serves the four home-page endpoints from fixtures. Guide pictures and promotions come from
 * home.json unchanged. The product and activity lists are cut to their first entries and to the
 * keys the page reads.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

// The section sizes match the endpoint names: six gifts, six tickets, four activities.
constexpr qsizetype kGoodsPerSection = 6;
constexpr qsizetype kActivities = 4;

QJsonObject home(const ServiceState& state) {
    return state.fixtures.file(QStringLiteral("home"));
}

// The entry of an object with only the keys the home page reads.
QJsonObject picked(const QJsonObject& object, std::initializer_list<const char*> keys) {
    QJsonObject entry;
    for (const char* key : keys) {
        // Inserting the undefined value of a missing key removes that key in QJsonObject, so
        // absent fields stay absent in the entry.
        entry.insert(QLatin1String(key), object.value(QLatin1String(key)));
    }
    return entry;
}

// The first products of a kind ("gift" or "ticket"), in fixture order.
QJsonArray productsOfKind(const ServiceState& state, const QString& kind) {
    QJsonArray products;
    for (const QJsonValue& value :
         state.fixtures.list(QStringLiteral("products"), QStringLiteral("products"))) {
        const QJsonObject product = value.toObject();
        // The loop still walks the whole list after six matches; later matches are simply not
        // appended.
        if (product.value(QStringLiteral("kind")).toString() == kind && products.size() < kGoodsPerSection) {
            products.append(picked(product, {"product_id", "name", "price", "old_price", "index_pic_url"}));
        }
    }
    return products;
}

Reply topImage(ServiceState& state, const Request& /*request*/) {
    // The request is not read: these answers are the same for every caller and need no
    // authorisation.
    return success({{QStringLiteral("guide_pics"), home(state).value(QStringLiteral("guide_pics"))}});
}

Reply sixGift(ServiceState& state, const Request& /*request*/) {
    return success({{QStringLiteral("promotion"), home(state).value(QStringLiteral("gift_promotion"))},
                    {QStringLiteral("product_list"), productsOfKind(state, QStringLiteral("gift"))}});
}

Reply sixTicket(ServiceState& state, const Request& /*request*/) {
    return success({{QStringLiteral("promotion"), home(state).value(QStringLiteral("ticket_promotion"))},
                    {QStringLiteral("product_list"), productsOfKind(state, QStringLiteral("ticket"))}});
}

Reply fourActivity(ServiceState& state, const Request& /*request*/) {
    QJsonArray activities;
    for (const QJsonValue& value :
         state.fixtures.list(QStringLiteral("activities"), QStringLiteral("activities"))) {
        // The first four activities in fixture order, whatever they are.
        if (activities.size() < kActivities) {
            activities.append(
                picked(value.toObject(), {"activity_id", "name", "short_title", "index_pic_url"}));
        }
    }
    return success({{QStringLiteral("activity_list"), activities}});
}

} // namespace

void addHomeEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/common/appIndexTopImage")), withState(state, topImage));
    router.post(api(QStringLiteral("/common/appIndexSixGift")), withState(state, sixGift));
    router.post(api(QStringLiteral("/common/appIndexFourActivity")), withState(state, fourActivity));
    router.post(api(QStringLiteral("/common/appIndexSixTicket")), withState(state, sixTicket));
}

} // namespace demo
