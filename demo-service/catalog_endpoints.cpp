/*
 * Serves catalog lookups from the fixture data in the shared ServiceState: a city's direct
 * sub-areas, the two category levels and a paged product list. addCatalogEndpoints binds each
 * handler to its route through withState. The product list runs every fixture product through
 * ProductFilter, which compares the product's start time with the service clock and climbs the
 * city parent chain through liesIn. The matches are then sorted by rush_time, and one page of them
 * becomes entries with sale and remain counts from state.goods.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>
#include <algorithm>

namespace demo {

namespace {

constexpr int kProductPageSize = 10;
// Means "any category" in ProductFilter, and is also where liesIn stops climbing the parent chain,
// so an area id of "0" matches no city.
const QString kAll = QStringLiteral("0");

QJsonArray cities(const ServiceState& state) {
    return state.fixtures.list(QStringLiteral("cities"), QStringLiteral("cities"));
}

// Looks the city up by id in the cities fixture and returns its parent_id as text.
QString parentOf(const ServiceState& state, const QString& cityId) {
    return idText(
        state.fixtures
            .findById(QStringLiteral("cities"), QStringLiteral("cities"), QStringLiteral("id"), cityId)
            .value(QStringLiteral("parent_id")));
}

// True when the city is the area itself or lies somewhere under it (a district of a city of a province).
bool liesIn(const ServiceState& state, QString cityId, const QString& areaId) {
    // The depth cap of 8 ends the climb even if parent ids form a loop. Example: district D under
    // city C under province P, with areaId P: D and C differ from P, and the third pass finds P.
    for (int depth = 0; depth < 8 && !cityId.isEmpty() && cityId != kAll; ++depth) {
        if (cityId == areaId) {
            return true;
        }
        cityId = parentOf(state, cityId);
    }
    return false;
}

// The areas directly under a city, as the city menus show them.
Reply subCityList(ServiceState& state, const Request& request) {
    const QString cityId = request.fields.value(QStringLiteral("city_id"));
    if (cityId.isEmpty()) {
        return missingField(QStringLiteral("city_id"));
    }
    // An unknown id gets UnknownId rather than an empty list.
    if (state.fixtures
            .findById(QStringLiteral("cities"), QStringLiteral("cities"), QStringLiteral("id"), cityId)
            .isEmpty()) {
        return failure(Status::UnknownId, QStringLiteral("城市不存在"));
    }
    QJsonArray children;
    // Only cities whose parent is cityId itself are listed; grandchildren are not.
    for (const QJsonValue& value : cities(state)) {
        const QJsonObject city = value.toObject();
        if (idText(city.value(QStringLiteral("parent_id"))) == cityId) {
            children.append(QJsonObject{{QStringLiteral("id"), city.value(QStringLiteral("id"))},
                                        {QStringLiteral("name"), city.value(QStringLiteral("name"))}});
        }
    }
    return success({{QStringLiteral("all_city"), children}});
}

Reply bigCategories(ServiceState& state, const Request& /*request*/) {
    return success({{QStringLiteral("big_cat"),
                     state.fixtures.list(QStringLiteral("categories"), QStringLiteral("big_cat"))}});
}

// The second-level categories of one first-level category; none for an id the service does not know.
Reply smallCategories(ServiceState& state, const Request& request) {
    const QString bigId = request.fields.value(QStringLiteral("bcat_id"));
    if (bigId.isEmpty()) {
        return missingField(QStringLiteral("bcat_id"));
    }
    // small_cat is an object keyed by first-level id, so an unknown id yields an empty array
    // rather than an error.
    const QJsonObject byBig =
        state.fixtures.file(QStringLiteral("categories")).value(QStringLiteral("small_cat")).toObject();
    return success({{QStringLiteral("small_cat"), byBig.value(bigId).toArray()}});
}

struct ProductFilter {
    // True selects products whose rush_time has passed (trigger_status 1); false selects those
    // still to start.
    bool running = true;
    QString cityId;
    QString bigCategoryId;
    QString smallCategoryId;

    [[nodiscard]] bool matches(const ServiceState& state, const QJsonObject& product) const {
        // A product starting exactly now counts as running: with now 1000, rush_time 1000 is
        // running and 1001 is upcoming.
        const bool started = product.value(QStringLiteral("rush_time")).toInteger() <= state.clock.now();
        const auto categoryMatches = [&product](const char* key, const QString& id) {
            return id.isEmpty() || id == kAll || idText(product.value(QLatin1String(key))) == id;
        };
        // The city test comes last because it may look up several fixture entries, and && skips it
        // once a cheaper test fails.
        return started == running && categoryMatches("bcat_id", bigCategoryId) &&
               categoryMatches("scat_id", smallCategoryId) &&
               liesIn(state, idText(product.value(QStringLiteral("city_id"))), cityId);
    }
};

QJsonObject listEntry(const ServiceState& state, const QJsonObject& product) {
    QJsonObject entry;
    // Keys the product lacks are left out, since QJsonObject drops a key whose inserted value is
    // undefined.
    for (const char* key :
         {"product_id", "name", "price", "old_price", "index_pic_url", "rush_time", "total_count"}) {
        entry.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    entry.insert(QStringLiteral("sale_count"), state.goods.saleCountOf(product));
    entry.insert(QStringLiteral("remain_count"), state.goods.remainCountOf(product));
    return entry;
}

// Running products (trigger_status 1, latest start first) or upcoming ones (2, soonest first) in an
// area and, unless both ids are "0", a category; pages of ten from page 0.
Reply productList(ServiceState& state, const Request& request) {
    const Fields& fields = request.fields;
    // firstMissing gives the first absent name, or an empty string when all three are present.
    if (const QString missing = fields.firstMissing({"page_id", "city_id", "trigger_status"});
        !missing.isEmpty()) {
        return missingField(missing);
    }
    bool isNumber = false;
    // Text such as "abc" or "-1" fails here and is refused.
    const int page = fields.value(QStringLiteral("page_id")).toInt(&isNumber);
    if (!isNumber || page < 0) {
        return failure(Status::MissingField, QStringLiteral("页码无效"));
    }
    const QString triggerStatus = fields.value(QStringLiteral("trigger_status"));
    if (triggerStatus != u"1" && triggerStatus != u"2") {
        return failure(Status::MissingField, QStringLiteral("抢购状态无效"));
    }
    const ProductFilter filter{triggerStatus == u"1", fields.value(QStringLiteral("city_id")),
                               fields.value(QStringLiteral("bcat_id")),
                               fields.value(QStringLiteral("scat_id"))};
    QList<QJsonObject> matching;
    for (const QJsonValue& value :
         state.fixtures.list(QStringLiteral("products"), QStringLiteral("products"))) {
        if (filter.matches(state, value.toObject())) {
            matching.append(value.toObject());
        }
    }
    const QString rushTime = QStringLiteral("rush_time");
    // stable_sort keeps fixture order among equal rush_times. Running products come latest start
    // first, upcoming ones soonest first.
    std::stable_sort(matching.begin(), matching.end(),
                     [&](const QJsonObject& left, const QJsonObject& right) {
                         const double a = left.value(rushTime).toDouble();
                         const double b = right.value(rushTime).toDouble();
                         return filter.running ? a > b : a < b;
                     });
    QJsonArray productList;
    // qsizetype keeps a large page number from overflowing int. Page 2 covers matches 20 to 29,
    // and has_more is true only when there are more than 30 matches; a page past the end is empty
    // with has_more false.
    const qsizetype from = qsizetype(page) * kProductPageSize;
    for (qsizetype i = from; i < matching.size() && i < from + kProductPageSize; ++i) {
        productList.append(listEntry(state, matching.at(i)));
    }
    return success({{QStringLiteral("product_list"), productList},
                    {QStringLiteral("has_more"), from + kProductPageSize < matching.size()}});
}

} // namespace

void addCatalogEndpoints(Router& router, ServiceState& state) {
    // The product list is posted; the other three lookups are GETs.
    router.post(api(QStringLiteral("/product/getProductList")), withState(state, productList));
    router.get(api(QStringLiteral("/city/getSubCityList")), withState(state, subCityList));
    router.get(api(QStringLiteral("/category/getBigCat")), withState(state, bigCategories));
    router.get(api(QStringLiteral("/category/getSmallCat")), withState(state, smallCategories));
}

} // namespace demo
