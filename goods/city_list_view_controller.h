/*
 * Declares the city-list screen and its row cell. A single controller is the table's data source
 * and delegate, and it also receives location updates and reverse-geocode results. The reply
 * handler and the locating callbacks fill the fields that the table callbacks read.
 * `_locationProvince` holds the `kLocating` placeholder until a province is known, and
 * `_cityListModel` stays empty until a city list has been handled. The opener hands in
 * `_updateCityName` through `setUpdateCityName` before the push.
 */
#pragma once

#include "goods/city_list_model.h"
#include "goods/city_model.h"
#include "platform/kits/map/geocode_search.h"
#include "platform/kits/map/location_service.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

// A row of the city list: the city's name.
class CityListTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit CityListTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   const QString& reuseIdentifier = {});
};

// The city list ("城市列表"): the user's located province, the service's hot cities and all its cities.
// A chosen city is stored as the current city, told to the opener and the screen closes.
class CityListViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public kits::LocationServiceDelegate,
                               public kits::GeoCodeSearchDelegate {
    Q_OBJECT

public:
    // Doubles as the "not yet located" marker: `isLocated` compares `_locationProvince` with this
    // exact text rather than checking a flag.
    static constexpr auto kLocating = "定位中...";
    static constexpr double kRowHeight = 35;

    ~CityListViewController() override;

    // Gets the chosen city's name and id; set by the opener before the push.
    void setUpdateCityName(std::function<void(const QString& name, const QString& cityId)> block) {
        _updateCityName = std::move(block);
    }

    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] const QString& locationProvince() const { return _locationProvince; }
    // Nothing until a city list has arrived.
    [[nodiscard]] const CityListModel* cityListModel() const {
        // The pointer points into the optional's own storage, so it lives only as long as this
        // controller does and sees any later list stored there.
        return _cityListModel ? &*_cityListModel : nullptr;
    }

    void handleCityListWithInfoDict(const QVariant& reply);
    void startLocating();
    void didUpdateUserLocation(const kits::UserLocation& location) override;
    void onGetReverseGeoCodeResult(kits::GeoCodeSearch* searcher, const kits::ReverseGeoCodeResult& result,
                                   int errorCode) override;

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    QString tableViewTitleForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    double tableViewHeightForFooterInSection(ui::TableView* tableView, int section) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] bool isLocated() const { return _locationProvince != QString::fromUtf8(kLocating); }
    [[nodiscard]] std::optional<QVariantMap> chosenCity(const ui::IndexPath& indexPath) const;

    std::function<void(const QString&, const QString&)> _updateCityName;
    // Starts as the placeholder text, so `isLocated()` is false until something replaces it.
    QString _locationProvince = QString::fromUtf8(kLocating);
    APIModel _apiModel;
    std::optional<CityModel> _cityModel;
    std::optional<CityListModel> _cityListModel;
    // The location service and the geocode searcher are owned here and destroyed with the
    // controller.
    std::unique_ptr<kits::LocationService> _locationService;
    std::unique_ptr<kits::GeoCodeSearch> _searcher;
    // QPointer clears itself if the table view is deleted, so a stale pointer is never returned.
    QPointer<ui::TableView> _tableView;
    bool _didSetupConstraints = false;
};
