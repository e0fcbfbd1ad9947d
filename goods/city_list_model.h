#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The sections of the city list: the user's location (one row), the service's hot cities and all
// its cities.
class CityListModel {
public:
    static constexpr int kLocationSection = 0;
    static constexpr int kHotSection = 1;
    static constexpr int kAllSection = 2;

    void handleWithHotCityListAllCityList(const QVariantList& hotCityList, const QVariantList& allCityList);
    [[nodiscard]] const QVariantList& hotCityList() const { return _hotCityList; }
    [[nodiscard]] const QVariantList& allCityList() const { return _allCityList; }

    [[nodiscard]] int sectionsOfCityList() const { return 3; }
    [[nodiscard]] int rowsOfSection(int section) const;
    [[nodiscard]] QString headerNameOfSection(int section) const;
    // The hot or all-city entry at the row; nothing for another section or a row outside the list.
    [[nodiscard]] std::optional<QVariantMap> cityInfoOfRowInSection(int row, int section) const;
    // The id of the first of all cities whose name occurs in the text (a province "江苏省" finds
    // "江苏"); entries without a name are passed over.
    [[nodiscard]] std::optional<QString> findCityIdForCityName(const QString& name) const;

private:
    QVariantList _hotCityList;
    QVariantList _allCityList;
};
