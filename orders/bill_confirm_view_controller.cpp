/*
 * A checkout screen that stacks a receiver view, an address view and a grouped table under the top
 * layout guide. loadView adds the three lazily built views. viewDidLoad registers the two cell
 * classes and makes the controller the table's data source and delegate. updateViewConstraints
 * lays out the stack once. The table has three sections of three item rows, and the summary
 * section has a fourth row for the grand total. Each section gets a fresh header, and all texts
 * come from the constants in this file.
 */
#include "orders/bill_confirm_view_controller.h"

#include "orders/bill_confirm_views.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "widgets/delete_line_label.h"

namespace {

constexpr auto kTitle = "确认订单";

constexpr int kSectionCount = 3;
constexpr int kItemRowCount = 3;
constexpr double kHeaderHeight = 30;
constexpr double kFooterHeight = 0.1;
constexpr double kItemRowHeight = 200;
constexpr double kSummaryRowHeight = 40;
constexpr double kTableSpacing = 1;
// A top inset of -35 draws the table's content 35 points higher than its top edge.
constexpr ui::EdgeInsets kTableInsets{-35, 0, 0, 0};

// The sample order shown until the checkout is fed by the service.
namespace Sample {
constexpr auto kReceiver = "李小鱼";
constexpr auto kPhone = "13800138000";
constexpr auto kAddress = "南京市玄武区中山路18号";
constexpr auto kShop = "数码小铺";
constexpr auto kProduct = "20W快充充电头 PD协议 兼容多种手机机型";
constexpr auto kColor = "白色";
constexpr auto kPrice = "9.9元";
constexpr auto kOldPrice = "59元";
constexpr auto kQuantity = "x2";
constexpr auto kDeliveryCharge = "10元";
constexpr auto kMessage = "请工作日送货，谢谢";
constexpr auto kItemCount = "共2件商品";
constexpr auto kShopTotal = "29.8元";
constexpr auto kGrandTotal = "268.2元";
} // namespace Sample

// Every label of the item cell is set on each call, so a reused cell never keeps text from an
// earlier row.
void fillSampleItem(BillConfirmTableViewCell* cell) {
    BillConfirmTableContentView* content = cell->tableContentView();
    content->contentLabel()->setText(QString::fromUtf8(Sample::kProduct));
    content->colorLabel()->setText(QString::fromUtf8(Sample::kColor));
    content->moneyLabel()->setText(QString::fromUtf8(Sample::kPrice));
    content->oldMoneyLabel()->setText(QString::fromUtf8(Sample::kOldPrice));
    content->quantityLabel()->setText(QString::fromUtf8(Sample::kQuantity));
    cell->tableSendWayView()->moneyLabel()->setText(QString::fromUtf8(Sample::kDeliveryCharge));
    cell->tableMessageView()->messageLabel()->setText(QString::fromUtf8(Sample::kMessage));
    cell->tableSummaryView()->totalLabel()->setText(QString::fromUtf8(Sample::kItemCount));
    cell->tableSummaryView()->totalPriceLabel()->setText(QString::fromUtf8(Sample::kShopTotal));
}

} // namespace

void BillConfirmViewController::loadView() {
    // The three subviews must be added here because updateViewConstraints refers to them and to
    // this root. Marking the root makes that constraint pass run.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    root->addSubview(infoView());
    root->addSubview(addressView());
    root->addSubview(tableView());
    root->setNeedsUpdateConstraints();
    setView(root);
}

void BillConfirmViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The static_casts in tableViewCellForRowAtIndexPath rely on each identifier being registered
    // to exactly these classes.
    tableView()->registerClassForCellReuseIdentifier<BillConfirmTableViewCell>(
        QLatin1String(kCellIdentifier));
    tableView()->registerClassForCellReuseIdentifier<BillConfirmSummaryTableViewCell>(
        QLatin1String(kSummaryCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    tableView()->setContentInset(kTableInsets);
}

BillConfirmCargoReceiverInfoView* BillConfirmViewController::infoView() {
    // The texts are set once, when the view is first made.
    if (!_infoView) {
        _infoView = new BillConfirmCargoReceiverInfoView();
        _infoView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _infoView->cargoReceiverLabel()->setText(QString::fromUtf8(Sample::kReceiver));
        _infoView->phoneLabel()->setText(QString::fromUtf8(Sample::kPhone));
    }
    return _infoView;
}

BillConfirmCargoAddressInfoView* BillConfirmViewController::addressView() {
    if (!_addressView) {
        _addressView = new BillConfirmCargoAddressInfoView();
        _addressView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _addressView->addressLabel()->setText(QString::fromUtf8(Sample::kAddress));
    }
    return _addressView;
}

ui::TableView* BillConfirmViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Grouped);
        _tableView->setTableFooterView(new ui::View());
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

bool BillConfirmViewController::isSummaryRow(const ui::IndexPath& indexPath) {
    // Only (2, 3) matches: kSummaryRow equals kItemRowCount, so it is the extra row that
    // tableViewNumberOfRowsInSection gives the summary section. Row (2, 2) is still an item row.
    return indexPath.section == kSummarySection && indexPath.row == kSummaryRow;
}

int BillConfirmViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return kSectionCount;
}

int BillConfirmViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    // Section 2 has 4 rows and sections 0 and 1 have 3, for 10 rows in all.
    return section == kSummarySection ? kItemRowCount + 1 : kItemRowCount;
}

ui::TableViewCell* BillConfirmViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                             const ui::IndexPath& indexPath) {
    ui::TableViewCell* cell = nullptr;
    if (isSummaryRow(indexPath)) {
        auto* summary = static_cast<BillConfirmSummaryTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(kSummaryCellIdentifier)));
        // Only the grand total is set; the summary cell's other contents are its own.
        summary->totalPriceLabel()->setText(QString::fromUtf8(Sample::kGrandTotal));
        cell = summary;
    } else {
        auto* item = static_cast<BillConfirmTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
        fillSampleItem(item);
        cell = item;
    }
    // Forcing the constraint pass here means the cell's inner layout is built before the table
    // shows it. The row heights themselves come from tableViewHeightForRowAtIndexPath.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

// The platform's tables make a header view per section; there is no queue of them to take from.
ui::View* BillConfirmViewController::tableViewViewForHeaderInSection(ui::TableView* /*tableView*/,
                                                                     int /*section*/) {
    // A new header is made on every call, so each of the three sections gets its own view with the
    // same shop name.
    auto* header = new BillConfirmTableHeaderView();
    header->titleLabel()->setText(QString::fromUtf8(Sample::kShop));
    header->setNeedsUpdateConstraints();
    header->updateConstraintsIfNeeded();
    return header;
}

double BillConfirmViewController::tableViewHeightForHeaderInSection(ui::TableView* /*tableView*/,
                                                                    int /*section*/) {
    return kHeaderHeight;
}

double BillConfirmViewController::tableViewHeightForFooterInSection(ui::TableView* /*tableView*/,
                                                                    int /*section*/) {
    // Each section's footer is kept to a tenth of a point.
    return kFooterHeight;
}

double BillConfirmViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                   const ui::IndexPath& indexPath) {
    // Summary row 40 points, item rows 200 points.
    return isSummaryRow(indexPath) ? kSummaryRowHeight : kItemRowHeight;
}

void BillConfirmViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& indexPath) {
    // A tap only clears the highlight with an animation; selecting a row triggers nothing else.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void BillConfirmViewController::updateViewConstraints() {
    // The stack is made once, guarded by the flag. The info and address views take their heights
    // from their content, the table sits 1 point below the address, and the table runs to the
    // view's bottom and takes the remaining height.
    if (!_didSetupConstraints) {
        ui::makeConstraints(infoView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        ui::makeConstraints(addressView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(infoView()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(addressView()->bottom()).offset(kTableSpacing);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
