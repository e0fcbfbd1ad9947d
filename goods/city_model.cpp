/*
 * Keeps the chosen city as a property-list dictionary at a fixed Documents path, read and written
 * afresh on each call. Loading returns nothing when the file is absent, and the "OrDefault"
 * variant substitutes the default city without writing it. An in-memory list starts with the
 * whole-province entry, and appended entries follow it.
 */
#include "goods/city_model.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/log.h"
#include "platform/foundation/property_list.h"

#include <QFileInfo>

namespace {
constexpr auto kWholeProvinceId = "0";
constexpr auto kWholeProvinceName = "全省";
constexpr auto kDefaultCityId = "10";
constexpr auto kDefaultCityName = "江苏";
} // namespace

// The list begins with exactly one entry, `{id "0", name "全省"}`.
CityModel::CityModel()
    : _cityArray{QVariantMap{{QStringLiteral("id"), QLatin1String(kWholeProvinceId)},
                             {QStringLiteral("name"), QString::fromUtf8(kWholeProvinceName)}}} {}

QVariantMap CityModel::defaultCity() {
    return {{QStringLiteral("name"), QString::fromUtf8(kDefaultCityName)},
            {QStringLiteral("id"), QLatin1String(kDefaultCityId)}};
}

QString CityModel::currentCityPathWithFileName(const QString& fileName) {
    return foundation::DataFolder::documentsFile(fileName);
}

QString CityModel::currentCityPath() {
    return currentCityPathWithFileName(QLatin1String(kFileName));
}

std::optional<QVariantMap> CityModel::loadCurrentCity() const {
    const QString path = currentCityPath();
    // A missing file yields an empty result without attempting a read.
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    return foundation::PropertyList::readDictionary(path);
}

QVariantMap CityModel::loadCurrentCityOrDefault() const {
    // `value_or` evaluates its argument first, so the default map is built even when a stored city
    // exists.
    return loadCurrentCity().value_or(defaultCity());
}

bool CityModel::saveCurrentCityWithCityInfo(const QVariantMap& cityInfo) {
    const bool saved = foundation::PropertyList::writeDictionary(currentCityPath(), cityInfo);
    // The outcome is logged on both success and failure.
    foundation::log(saved ? QStringLiteral("save current city in succeed.")
                          : QStringLiteral("fail to save current city."));
    return saved;
}

void CityModel::cityArrayWithSubCity(const QVariantList& subCities) {
    _cityArray.append(subCities);
}
