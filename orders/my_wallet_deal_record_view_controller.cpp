/*
 * Runs the transaction-record screen. loadView puts the lazily created table on a root view.
 * viewDidLoad wires the table's data source and delegate and, only when stored user info exists,
 * requests the wallet detail behind a progress overlay. handleWalletDetailWithInfoDict stores the
 * reply's record list and reloads, and the data-source methods turn each record into a
 * fixed-height row. Until a successful reply sets the list, the table shows no rows.
 */
#include "orders/my_wallet_deal_record_view_controller.h"

#include "orders/my_wallet_views.h"
#include "orders/orders_format.h"
#include "orders/orders_style.h"
#include "platform/foundation/log.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "service/service_reply.h"
#include "widgets/money_text.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {
constexpr double kRowHeight = 80;
// The pay_type value shown as a balance payment; any other value leaves the type label blank.
constexpr int kBalancePayment = 1;
} // namespace

void MyWalletDealRecordViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    // tableView() creates the table on its first call, so the root gets the same instance the
    // later methods use.
    root->addSubview(tableView());
    setView(root);
}

void MyWalletDealRecordViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("交易记录"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    const ui::BarButtonItemPtr clear =
        ui::BarButtonItem::withTitle(QStringLiteral("清空"), [this] { handleClearButton(); });
    // It only writes to the log: a listener hears its title, not a button.
    clear->setAccessibilityTraits(ui::AccessibilityTraitStaticText);
    navigationItem()->setRightBarButtonItem(clear);
    // The static_cast in tableViewCellForRowAtIndexPath relies on this class being registered
    // under kCellIdentifier.
    tableView()->registerClassForCellReuseIdentifier<MyWalletDealRecordTableViewCell>(
        QLatin1String(kCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without stored user info there is no access token: no request is made and the table stays at
    // zero rows.
    if (!userInfo) {
        return;
    }
    // The endpoint is chosen before its parameters are set, and only page "0" is ever requested
    // here.
    _apiModel.APIGetWalletDetail();
    _apiModel.setParameters({{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))},
                             {QStringLiteral("page_id"), QStringLiteral("0")}});
    // Hidden again at the top of the reply handler, on success and on failure alike.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &MyWalletDealRecordViewController::handleWalletDetailWithInfoDict));
}

void MyWalletDealRecordViewController::handleWalletDetailWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the server's message is shown and _recordArray is left as it was, so the row
    // count does not change.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // Once the optional is set, the row count follows this list's size, and reloadData asks for
    // the rows again.
    _recordArray = foundation::listValue(info.value(QStringLiteral("wallet_datail")));
    tableView()->reloadData();
}

void MyWalletDealRecordViewController::handleClearButton() {
    foundation::log(QStringLiteral("clear button clicked."));
}

int MyWalletDealRecordViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return 1;
}

int MyWalletDealRecordViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/,
                                                                     int /*section*/) {
    // Zero rows until a reply has set the list; this is what keeps tableViewCellForRowAtIndexPath
    // from reading an unset optional.
    return _recordArray ? int(_recordArray->size()) : 0;
}

ui::TableViewCell*
MyWalletDealRecordViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& indexPath) {
    auto* cell = static_cast<MyWalletDealRecordTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    // The row is within range because the row count came from this same list.
    const QVariantMap record = foundation::mapValue(_recordArray->at(indexPath.row));
    const bool byBalance =
        foundation::integerValue(record.value(QStringLiteral("pay_type"))) == kBalancePayment;
    cell->payTypeLabel()->setText(byBalance ? QStringLiteral("余额支付") : QString());
    // The order_price field goes through centsAsYuan and gets a leading minus sign, as money paid
    // out of the wallet.
    cell->moneyLabel()->setText(
        MoneyText::inFormat("-%1", MoneyText::centsAsYuan(record.value(QStringLiteral("order_price")))));
    // Every record is labelled as successful; no field of the record is read for this.
    cell->payResultLabel()->setText(QStringLiteral("交易成功"));
    cell->timeLabel()->setText(OrdersFormat::minuteOf(record.value(QStringLiteral("created_at"))));
    // Forcing the update here runs the cell's one-time constraint setup before the cell is
    // returned.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

double
MyWalletDealRecordViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                   const ui::IndexPath& /*indexPath*/) {
    // Every row is 80 points; the cell's card fills it less a 4-point inset on each side.
    return kRowHeight;
}

bool MyWalletDealRecordViewController::tableViewShouldHighlightRowAtIndexPath(
    ui::TableView* /*tableView*/, const ui::IndexPath& /*indexPath*/) {
    // No row highlights on touch, and this class handles no row selection.
    return false;
}

ui::TableView* MyWalletDealRecordViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Plain);
        _tableView->setBackgroundColor(OrdersStyle::pageBackground());
        _tableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        _tableView->setTableFooterView(new ui::View);
        // Positioned by updateViewConstraints, not by its frame.
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

void MyWalletDealRecordViewController::updateViewConstraints() {
    // Set up once; later passes only run the base implementation.
    if (!_didSetupConstraints) {
        // Below the bar, so that the newest record is not under it.
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
