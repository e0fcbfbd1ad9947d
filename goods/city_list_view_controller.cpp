/*
 * Shows the city picker. viewDidLoad builds the grouped table, then requests the city list under a
 * progress overlay while it starts locating the user. A successful reply creates fresh models and
 * reloads the table. Location updates are reverse-geocoded; each result, usable or not, stops the
 * location service, and a usable one puts its province in the location row. A tap turns the row
 * into a city entry through chosenCity, stores it through the city model, tells the opener through
 * _updateCityName and pops back. Until the list arrives the table reports no sections, so locating
 * alone shows nothing.
 */
#include "goods/city_list_view_controller.h"

#include "goods/goods_style.h"
#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {

constexpr auto kTitle = "城市列表";
constexpr auto kCellIdentifier = "Cell";
// The id given to the location row when no city name is contained in the province.
constexpr auto kUnknownCityId = "0";
constexpr double kCellFontSize = 14;
constexpr double kFooterHeight = 0.1;
constexpr double kTableTopInset = -20;
constexpr double kDistanceFilterMetres = 1000;

QString textOf(const QVariantMap& map, const char* key) {
    return foundation::textOf(map.value(QLatin1String(key)));
}

} // namespace

CityListTableViewCell::CityListTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    textLabel()->setFont(GoodsStyle::font(kCellFontSize));
}

CityListViewController::~CityListViewController() {
    if (_locationService) {
        // The services are members that are destroyed only after this body runs, so their
        // delegates are cleared here first.
        _locationService->setDelegate(nullptr);
    }
    if (_searcher) {
        _searcher->setDelegate(nullptr);
    }
}

void CityListViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(GoodsStyle::pageBackground());
    view()->addSubview(tableView());
    // Called directly so the table is pinned before any data arrives; the flag makes later layout
    // passes skip the setup.
    updateViewConstraints();

    _apiModel.APIGetCityList();
    // Hidden again in handleCityListWithInfoDict, on success and failure alike.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly, &CityListViewController::handleCityListWithInfoDict));
    // Locating runs alongside the list request; whichever ends first, the location row shows only
    // once the list has given the table its sections.
    startLocating();
}

ui::TableView* CityListViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Grouped);
        _tableView->setBackgroundColor(GoodsStyle::pageBackground());
        _tableView->setTableFooterView(new ui::View);
        ui::EdgeInsets insets = _tableView->contentInset();
        insets.top = kTableTopInset;
        _tableView->setContentInset(insets);
        _tableView->registerClassForCellReuseIdentifier<CityListTableViewCell>(
            QLatin1String(kCellIdentifier));
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

void CityListViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

void CityListViewController::handleCityListWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // Both models are set together on each successful reply, so wherever chosenCity finds a list
    // model, the city model used on a tap exists too; a repeated load starts from the new lists.
    _cityModel.emplace();
    _cityListModel.emplace();
    _cityListModel->handleWithHotCityListAllCityList(
        foundation::listValue(info.value(QStringLiteral("hot_city"))),
        foundation::listValue(info.value(QStringLiteral("all_city"))));
    tableView()->reloadData();
}

// MARK: - Locating

void CityListViewController::startLocating() {
    // Accuracy and distance filter are set on the class before the service is made, with a
    // distance filter of 1000 metres.
    kits::LocationService::setLocationDesiredAccuracy(kits::LocationService::kAccuracyNearestTenMeters);
    kits::LocationService::setLocationDistanceFilter(kDistanceFilterMetres);
    _locationService = std::make_unique<kits::LocationService>();
    _locationService->setDelegate(this);
    _searcher = std::make_unique<kits::GeoCodeSearch>();
    // The searcher and its delegate are in place before locating starts, since a location update
    // goes straight to reverseGeoCode.
    _searcher->setDelegate(this);
    _locationService->startUserLocationService();
}

void CityListViewController::didUpdateUserLocation(const kits::UserLocation& location) {
    // The coordinate itself stays out of the log.
    const bool accepted = _searcher->reverseGeoCode(kits::ReverseGeoCodeOption{location.coordinate});
    foundation::log(accepted ? QStringLiteral("reverse geo success.")
                             : QStringLiteral("reverse geo failure."));
}

void CityListViewController::onGetReverseGeoCodeResult(kits::GeoCodeSearch* /*searcher*/,
                                                       const kits::ReverseGeoCodeResult& result,
                                                       int errorCode) {
    // An error or an empty province leaves _locationProvince as it was, so the location row still
    // stands for no city.
    if (errorCode != kits::kSearchNoError || result.addressDetail.province.isEmpty()) {
        foundation::log(QStringLiteral("cannot fetch city name."));
    } else {
        _locationProvince = result.addressDetail.province;
        tableView()->reloadData();
    }
    // Locating is stopped after any result, whether or not it gave a province, so the location row
    // is not refreshed as the user moves.
    _locationService->stopUserLocationService();
}

// MARK: - Table

int CityListViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return _cityListModel ? _cityListModel->sectionsOfCityList() : 0;
}

int CityListViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    return _cityListModel ? _cityListModel->rowsOfSection(section) : 0;
}

QString CityListViewController::tableViewTitleForHeaderInSection(ui::TableView* /*tableView*/, int section) {
    return _cityListModel ? _cityListModel->headerNameOfSection(section) : QString();
}

ui::TableViewCell* CityListViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                          const ui::IndexPath& indexPath) {
    ui::TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier));
    // The location row shows the province, which is an empty text until geocoding succeeds.
    if (indexPath.section == CityListModel::kLocationSection) {
        cell->textLabel()->setText(_locationProvince);
    } else if (const auto city = _cityListModel->cityInfoOfRowInSection(indexPath.row, indexPath.section)) {
        cell->textLabel()->setText(textOf(*city, "name"));
    }
    return cell;
}

double CityListViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

double CityListViewController::tableViewHeightForFooterInSection(ui::TableView* /*tableView*/,
                                                                 int /*section*/) {
    return kFooterHeight;
}

bool CityListViewController::tableViewShouldHighlightRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                    const ui::IndexPath& indexPath) {
    // Rows that stand for no city, such as the location row before locating succeeds, don't
    // highlight.
    return chosenCity(indexPath).has_value();
}

// The entry a row stands for. The location row stands for nothing until the province is known, so
// the "locating" text is never stored as a city.
std::optional<QVariantMap> CityListViewController::chosenCity(const ui::IndexPath& indexPath) const {
    if (!_cityListModel) {
        return std::nullopt;
    }
    if (indexPath.section != CityListModel::kLocationSection) {
        return _cityListModel->cityInfoOfRowInSection(indexPath.row, indexPath.section);
    }
    if (!isLocated()) {
        return std::nullopt;
    }
    // Example: province "江苏省" with an entry {name "江苏", id "5"} gives {name "江苏省", id "5"}; with
    // no containing entry the id is "0".
    return QVariantMap{
        {QStringLiteral("name"), _locationProvince},
        {QStringLiteral("id"),
         _cityListModel->findCityIdForCityName(_locationProvince).value_or(QLatin1String(kUnknownCityId))}};
}

void CityListViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                              const ui::IndexPath& indexPath) {
    const std::optional<QVariantMap> city = chosenCity(indexPath);
    // Deselected at once, even when the row stands for nothing and the tap is ignored.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
    if (!city) {
        return;
    }
    // Stored as the login stores a reply's values, nulls as empty texts; the opener hears only of
    // a city that was stored.
    const QVariantMap stored = foundation::mapValue(ServiceReply::storable(*city));
    // The name passed back is the stored one, which for the location row is the province text
    // rather than the matched city's own name.
    if (_cityModel->saveCurrentCityWithCityInfo(stored) && _updateCityName) {
        _updateCityName(textOf(stored, "name"), textOf(stored, "id"));
    }
    // Pops only when the controller sits on a navigation stack; otherwise it stays on screen.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
