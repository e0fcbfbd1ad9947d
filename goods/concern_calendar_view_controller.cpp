/*
 * Shows the signed-in user's followed products as a grouped table. `viewDidLoad` adds the table
 * and, only when stored user info exists, shows a progress overlay and requests the followed list
 * with that user's access token. The reply hides the overlay, builds a fresh
 * `ConcernCalendarModel` from `follow_list`, and reloads the table. Until a model exists, the
 * count callbacks report zero, so no cell or header is requested.
 */
#include "goods/concern_calendar_view_controller.h"

#include "goods/calendar_table_header_view.h"
#include "goods/calendar_table_view_cell.h"
#include "goods/goods_style.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {
constexpr auto kTitle = "关注日历";
constexpr double kHeaderHeight = 45;
constexpr double kRowHeight = 45;
constexpr double kFooterHeight = 6;
// Hides the grouped table's gap above the first day.
constexpr double kContentInsetTop = -24;
} // namespace

void ConcernCalendarViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->addSubview(tableView());
    view()->setNeedsUpdateConstraints();

    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without user info no request is made and no overlay is shown, so the table stays empty.
    if (!userInfo) {
        return;
    }
    _apiModel.APIGetFollowedProductList();
    _apiModel.setParameters({{QStringLiteral("access_token"),
                              foundation::textOf(userInfo->value(QStringLiteral("accessToken")))}});
    // The overlay goes up before the fetch starts and comes down first thing in the reply handler,
    // on success and on failure alike.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, [](ConcernCalendarViewController& screen, const QVariant& reply) {
            screen.handleFollowedProductListWithInfoDict(foundation::mapValue(reply));
        }));
}

ui::TableView* ConcernCalendarViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Grouped);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _tableView->setBackgroundColor(GoodsStyle::calendarBackground());
        _tableView->setTableFooterView(new ui::View);
        ui::EdgeInsets insets = _tableView->contentInset();
        insets.top = kContentInsetTop;
        _tableView->setContentInset(insets);
        // The registration makes the dequeue below hand out `CalendarTableViewCell`, which the
        // cast there relies on.
        _tableView->registerClassForCellReuseIdentifier<CalendarTableViewCell>(
            QLatin1String(kCellIdentifier));
        _tableView->setSectionHeaderHeight(kHeaderHeight);
        _tableView->setRowHeight(kRowHeight);
        _tableView->setSectionFooterHeight(kFooterHeight);
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
    }
    return _tableView;
}

void ConcernCalendarViewController::handleFollowedProductListWithInfoDict(const QVariantMap& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    if (!ServiceReply::isSuccess(reply)) {
        showPromptAlert(ServiceReply::message(reply));
        return;
    }
    // A fresh model for each reply, because the model's grouping only appends; reusing the old one
    // would repeat the earlier days. A failed reply keeps the previous model.
    _concernCalendarModel = std::make_unique<ConcernCalendarModel>();
    _concernCalendarModel->handleCalendarProductListWithFollowList(
        foundation::listValue(reply.value(QStringLiteral("follow_list"))));
    tableView()->reloadData();
}

int ConcernCalendarViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return _concernCalendarModel ? _concernCalendarModel->numberOfSectionsInConcernCalendar() : 0;
}

int ConcernCalendarViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    return _concernCalendarModel ? _concernCalendarModel->numberOfRowsInSection(section) : 0;
}

ui::TableViewCell*
ConcernCalendarViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                              const ui::IndexPath& indexPath) {
    auto* cell = static_cast<CalendarTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    // The model is dereferenced unchecked; this holds only because the row counts are zero until
    // it exists. An out-of-range row gives an empty map and blank labels.
    const QVariantMap item =
        _concernCalendarModel->itemForRowInSection(indexPath.row, indexPath.section).value_or(QVariantMap{});
    // Only a day's first row tells the time; the rows under it belong to it.
    cell->timeLabel()->setText(
        indexPath.row == 0 ? foundation::textOf(item.value(QStringLiteral("rush_time"))) : QString());
    cell->nameLabel()->setText(foundation::textOf(item.value(QStringLiteral("pname"))));
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

ui::View* ConcernCalendarViewController::tableViewViewForHeaderInSection(ui::TableView* /*tableView*/,
                                                                         int section) {
    // A new header view is built for every request, and the missing-section case falls back to
    // blank texts.
    const QVariantMap info = _concernCalendarModel->headerInfoInSection(section).value_or(QVariantMap{});
    auto* header = new CalendarTableHeaderView;
    header->setTitle(foundation::textOf(info.value(QStringLiteral("time"))));
    header->setStatus(foundation::textOf(info.value(QStringLiteral("status"))));
    return header;
}

void ConcernCalendarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                     const ui::IndexPath& indexPath) {
    // Selection only flashes the row; tapping a row does nothing else.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void ConcernCalendarViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // Runs once; later passes only call the base implementation.
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
