/*
 * Runs the message centre screen. viewDidLoad adds the clear button and starts two requests on one
 * APIModel: the user's notices, only with a stored token and under a progress overlay, and then
 * the device's. Each successful reply appends its notice_list and reloads the table, which fills
 * its cells and measures its rows through the same fillCell. Constraints are added once, in the
 * first updateViewConstraints pass.
 */
#include "widgets/me_notification_center.h"

#include "platform/foundation/date_format.h"
#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/app_delegate_services.h"
#include "widgets/me_notification_table_view_cell.h"
#include "widgets/screen_layout.h"

#include <memory>

namespace {

constexpr auto kTitle = "消息中心";
constexpr auto kClearTitle = "清空";
constexpr auto kDatePattern = "yyyy-MM-dd";

// Adapts a member handler to APIModel's reply callback. The call goes through ui::whileViewLoaded
// with ui::Hold::Strongly, and the reply is turned into a map before the member sees it.
APIModel::Handler replyHandler(MeNotificationCenter* screen,
                               void (MeNotificationCenter::*handle)(const QVariantMap&)) {
    return ui::whileViewLoaded(screen, ui::Hold::Strongly,
                               [handle](MeNotificationCenter& shown, const QVariant& reply) {
                                   (shown.*handle)(foundation::mapValue(reply));
                               });
}

} // namespace

void MeNotificationCenter::loadView() {
    // The root view starts at the main screen's bounds; the table's place comes from constraints,
    // not from this frame.
    setView(new ui::View(ui::Screen::mainScreen().bounds()));
    view()->addSubview(tableView());
    view()->setNeedsUpdateConstraints();
}

void MeNotificationCenter::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    generateClearBarButton();
    // The user request starts first, but both replies append, so the row order follows which reply
    // arrives first.
    startFetchingUserNoticeListFromServer();
    startFetchingDeviceNoticeListFromServer();
}

ui::TableView* MeNotificationCenter::tableView() {
    // Built on first use; because _tableView is a QPointer, a deleted table reads as null here and
    // a new one is made.
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Plain);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _tableView->registerClassForCellReuseIdentifier<MeNotificationTableViewCell>(
            QLatin1String(kCellIdentifier));
        _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
        _tableView->setTableFooterView(new ui::View);
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
    }
    return _tableView;
}

void MeNotificationCenter::generateClearBarButton() {
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withTitle(QString::fromUtf8(kClearTitle), [this] { handleClearBarButton(); }));
}

// The service offers no way to clear notices, so the button clears what the screen shows; the
// next opening fetches them again.
void MeNotificationCenter::handleClearBarButton() {
    foundation::log(QStringLiteral("clear button is pressed."));
    _notificationArray.clear();
    // A reply that arrives after clearing still appends its notices.
    tableView()->reloadData();
}

// Without a token there is nobody to ask for, so only the device's notices are fetched.
void MeNotificationCenter::startFetchingUserNoticeListFromServer() {
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without stored user info, nothing is requested and no overlay is shown.
    if (!userInfo) {
        return;
    }
    const QString token = foundation::textOf(userInfo->value(QStringLiteral("accessToken")));
    if (token.isEmpty()) {
        return;
    }
    _apiModel.APIGetUserNoticeList();
    _apiModel.setParameters({{QStringLiteral("access_token"), token}});
    // Shown only for this request, and hidden in its handler whether the reply succeeds or fails.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(
        replyHandler(this, &MeNotificationCenter::handleUserNoticeListWithInfoDict));
}

void MeNotificationCenter::startFetchingDeviceNoticeListFromServer() {
    _apiModel.APIGetDeviceNoticeList();
    // With the fallback services installed, the device id is empty and is still sent.
    _apiModel.setParameters({{QStringLiteral("device_id"), AppDelegateServices::shared().deviceId()}});
    _apiModel.startFetchingFromServerWithHandler(
        replyHandler(this, &MeNotificationCenter::handleDeviceNoticeListWithInfoDict));
}

void MeNotificationCenter::handleUserNoticeListWithInfoDict(const QVariantMap& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    handleNoticeList(reply, "User notice List: %1");
}

void MeNotificationCenter::handleDeviceNoticeListWithInfoDict(const QVariantMap& reply) {
    handleNoticeList(reply, "Device notice List: %1");
}

void MeNotificationCenter::handleNoticeList(const QVariantMap& reply, const char* logFormat) {
    // A failed reply is only logged, with the service message put in logFormat's %1; the list
    // stays as it is.
    if (!ServiceReply::isSuccess(reply)) {
        foundation::log(QString::fromUtf8(logFormat).arg(ServiceReply::message(reply)));
        return;
    }
    // A successful reply without notice_list changes nothing and logs nothing.
    if (!reply.contains(QStringLiteral("notice_list"))) {
        return;
    }
    // Appends rather than replaces, so user and device notices share one list.
    _notificationArray.append(foundation::listValue(reply.value(QStringLiteral("notice_list"))));
    tableView()->reloadData();
}

int MeNotificationCenter::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // The section is ignored; the row count is the number of collected notices.
    return int(_notificationArray.size());
}

// Used by both the shown cells and the sizing template, so a measured height matches what is
// drawn.
void MeNotificationCenter::fillCell(MeNotificationTableViewCell* cell, const ui::IndexPath& indexPath) const {
    const QVariantMap notice = foundation::mapValue(_notificationArray.value(indexPath.row));
    cell->contentLabel()->setText(foundation::textOf(notice.value(QStringLiteral("content"))));
    // created_at is read as a double and turned into a date by dateWithTimeIntervalSince1970; only
    // year, month and day are shown.
    const QDateTime date = foundation::DateFormatter::dateWithTimeIntervalSince1970(
        foundation::doubleValue(notice.value(QStringLiteral("created_at"))));
    cell->timeLabel()->setText(foundation::DateFormatter(QLatin1String(kDatePattern)).stringFromDate(date));
    // The constraints are updated at once, so the new label texts are laid out before the cell is
    // measured or shown.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
}

ui::TableViewCell* MeNotificationCenter::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                        const ui::IndexPath& indexPath) {
    // The cast holds because tableView() registers this identifier with
    // MeNotificationTableViewCell.
    auto* cell = static_cast<MeNotificationTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    fillCell(cell, indexPath);
    return cell;
}

double MeNotificationCenter::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                              const ui::IndexPath& indexPath) {
    auto* cell = static_cast<MeNotificationTableViewCell*>(
        tableView->templateCellForReuseIdentifier(QLatin1String(kCellIdentifier)));
    fillCell(cell, indexPath);
    return cell->compressedHeightForWidth(tableView->bounds().width()) + 1;
}

void MeNotificationCenter::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                            const ui::IndexPath& indexPath) {
    // A tapped row is only highlighted briefly; selecting it does nothing else.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void MeNotificationCenter::updateViewConstraints() {
    // Guarded so the table's constraints are added only once, however often the pass runs.
    if (!_didSetupConstraints) {
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
