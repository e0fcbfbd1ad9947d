#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The chosen city, kept in "currentCity.plist" in Documents: the city list writes the user's choice,
// the home page a default, and the goods list and its city menu read it. No shared instance: each
// user makes its own store and reads the file afresh. It also carries a short list of city entries
// in memory (`cityArray`), led by the whole-province entry.
class CityModel {
public:
    static constexpr auto kFileName = "currentCity.plist";

    CityModel();

    // The city the home page stores when it finds none: { "name": "江苏", "id": "10" }.
    [[nodiscard]] static QVariantMap defaultCity();

    [[nodiscard]] static QString currentCityPathWithFileName(const QString& fileName);
    [[nodiscard]] static QString currentCityPath();

    // The stored city, or nothing while no readable dictionary is stored.
    [[nodiscard]] std::optional<QVariantMap> loadCurrentCity() const;
    // The stored city, or the default city while none is stored (nothing is written).
    [[nodiscard]] QVariantMap loadCurrentCityOrDefault() const;
    // Replaces the stored city atomically; false, leaving the stored city as it was, when the entry
    // cannot be stored (a null inside, say) or the file cannot be written.
    bool saveCurrentCityWithCityInfo(const QVariantMap& cityInfo);

    [[nodiscard]] const QVariantList& cityArray() const { return _cityArray; }
    // Appends the entries behind those already in cityArray.
    void cityArrayWithSubCity(const QVariantList& subCities);

private:
    QVariantList _cityArray;
};
