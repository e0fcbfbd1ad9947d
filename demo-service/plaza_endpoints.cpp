/*
 * Answers the activity feed in pages of four and the detail of one activity. Feed entries are
 * activities with their item list removed. The detail sends the activity in the same form plus its
 * items separately, and each goods item carries a summary of its product looked up in the product
 * fixtures.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>

namespace demo {

namespace {

constexpr int kActivityPageSize = 4;

QJsonArray activities(const ServiceState& state) {
    return state.fixtures.list(QStringLiteral("activities"), QStringLiteral("activities"));
}

// An activity as the feed lists it: everything but its items.
QJsonObject listed(QJsonObject activity) {
    activity.remove(QStringLiteral("activity_item"));
    return activity;
}

Reply activityList(ServiceState& state, const Request& request) {
    // A missing page_id reads as an empty string, which fails toInt and is refused just like a
    // negative page.
    const QString pageText = request.fields.value(QStringLiteral("page_id"));
    bool isNumber = false;
    const int page = pageText.toInt(&isNumber);
    if (!isNumber || page < 0) {
        return failure(Status::MissingField, QStringLiteral("页码不正确"));
    }
    const QJsonArray all = activities(state);
    QJsonArray list;
    // Pages start at 0. With 10 activities, page 1 covers indexes 4 to 7 and has_more is true (8 <
    // 10). Page 2 covers 8 and 9 with has_more false, and any later page is empty. Multiplying in
    // qsizetype keeps a large page number from overflowing int.
    const qsizetype first = qsizetype(page) * kActivityPageSize;
    for (qsizetype index = first; index < all.size() && index < first + kActivityPageSize; ++index) {
        list.append(listed(all.at(index).toObject()));
    }
    return success({{QStringLiteral("activity_list"), list},
                    {QStringLiteral("has_more"), first + kActivityPageSize < all.size()}});
}

// A goods item carries the product's name, prices and sales beside its id.
QJsonObject withProduct(const ServiceState& state, QJsonObject item) {
    // Only items of itype 1 are enriched; every other item passes through unchanged.
    if (item.value(QStringLiteral("itype")).toInt() != 1) {
        return item;
    }
    const QJsonObject product = state.fixtures.findById(
        QStringLiteral("products"), QStringLiteral("products"), QStringLiteral("product_id"),
        idText(item.value(QStringLiteral("product_id"))));
    QJsonObject brief;
    // When the product lookup is empty, each value is undefined, and QJsonObject::insert with an
    // undefined value adds no key, so the summary comes out empty.
    for (const char* key : {"name", "price", "old_price", "sale_count"}) {
        brief.insert(QLatin1String(key), product.value(QLatin1String(key)));
    }
    item.insert(QStringLiteral("product"), brief);
    return item;
}

Reply activityInfo(ServiceState& state, const Request& request) {
    const QString id = request.fields.value(QStringLiteral("id"));
    if (id.isEmpty()) {
        return missingField(QStringLiteral("id"));
    }
    const QJsonObject activity = state.fixtures.findById(
        QStringLiteral("activities"), QStringLiteral("activities"), QStringLiteral("activity_id"), id);
    if (activity.isEmpty()) {
        return failure(Status::UnknownId, QStringLiteral("活动不存在"));
    }
    QJsonArray items;
    for (const QJsonValue& item : activity.value(QStringLiteral("activity_item")).toArray()) {
        items.append(withProduct(state, item.toObject()));
    }
    // The activity goes out without its raw items, so the items appear only once, in enriched
    // form.
    return success(
        {{QStringLiteral("activity"), listed(activity)}, {QStringLiteral("activity_item"), items}});
}

} // namespace

void addPlazaEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/plaza/getActivityList")), withState(state, activityList));
    router.post(api(QStringLiteral("/plaza/getActivityInfo")), withState(state, activityInfo));
}

} // namespace demo
