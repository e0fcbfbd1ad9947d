/*
 * Holds the two city lists from the service and answers the city table's questions over three
 * fixed sections: a single location row, the hot cities and all cities. Lookups go by section
 * constant. Any other section number yields zero rows, an empty header or no entry.
 */
#include "goods/city_list_model.h"

#include "platform/foundation/values.h"

void CityListModel::handleWithHotCityListAllCityList(const QVariantList& hotCityList,
                                                     const QVariantList& allCityList) {
    _hotCityList = hotCityList;
    _allCityList = allCityList;
}

int CityListModel::rowsOfSection(int section) const {
    switch (section) {
    case kLocationSection:
        return 1;
    case kHotSection:
        return int(_hotCityList.size());
    case kAllSection:
        return int(_allCityList.size());
    default:
        return 0;
    }
}

QString CityListModel::headerNameOfSection(int section) const {
    switch (section) {
    case kLocationSection:
        return QStringLiteral("您的位置");
    case kHotSection:
        return QStringLiteral("热门城市");
    case kAllSection:
        return QStringLiteral("全部城市");
    default:
        return {};
    }
}

std::optional<QVariantMap> CityListModel::cityInfoOfRowInSection(int row, int section) const {
    const QVariantList* list = section == kHotSection   ? &_hotCityList
                               : section == kAllSection ? &_allCityList
                                                        : nullptr;
    // Negative rows and rows at or past the end both give nothing, so a stale index from the table
    // cannot read outside the list.
    if (!list || row < 0 || row >= list->size()) {
        return std::nullopt;
    }
    return foundation::mapValue(list->at(row));
}

std::optional<QString> CityListModel::findCityIdForCityName(const QString& name) const {
    for (const QVariant& entry : _allCityList) {
        const QVariantMap city = foundation::mapValue(entry);
        const QString cityName = foundation::textOf(city.value(QStringLiteral("name")));
        // Containment runs one way, with the city name inside the text: "江苏" is found in "江苏省",
        // but a text "江苏" would not match an entry named "江苏省".
        if (!cityName.isEmpty() && name.contains(cityName)) {
            return foundation::textOf(city.value(QStringLiteral("id")));
        }
    }
    return std::nullopt;
}
