/*
 * Lists the top-level cities, with the hot ones among them, from the cities fixture, and registers
 * that handler on its route.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

#include <QJsonArray>
#include <QSet>

namespace demo {

namespace {

const QString kTopLevel = QStringLiteral("0");

// The provinces and municipalities, the hot ones of them too, in fixture order.
Reply cityList(ServiceState& state, const Request& /*request*/) {
    const QJsonObject file = state.fixtures.file(QStringLiteral("cities"));
    QSet<QString> hotIds;
    // The hot ids go into a set as text, so each city needs one lookup whatever type its id has in
    // the fixture.
    for (const QJsonValue& id : file.value(QStringLiteral("hot_city_ids")).toArray()) {
        hotIds.insert(idText(id));
    }
    QJsonArray hot;
    QJsonArray all;
    for (const QJsonValue& value : file.value(QStringLiteral("cities")).toArray()) {
        const QJsonObject city = value.toObject();
        // Only cities whose parent_id is "0" are listed.
        if (idText(city.value(QStringLiteral("parent_id"))) != kTopLevel) {
            continue;
        }
        const QJsonObject entry{{QStringLiteral("id"), city.value(QStringLiteral("id"))},
                                {QStringLiteral("name"), city.value(QStringLiteral("name"))}};
        all.append(entry);
        // Hot cities keep the order of the cities array, not the order of hot_city_ids.
        if (hotIds.contains(idText(city.value(QStringLiteral("id"))))) {
            hot.append(entry);
        }
    }
    return success({{QStringLiteral("hot_city"), hot}, {QStringLiteral("all_city"), all}});
}

} // namespace

void addCityListEndpoints(Router& router, ServiceState& state) {
    router.get(api(QStringLiteral("/city/getCityList")), withState(state, cityList));
}

} // namespace demo
