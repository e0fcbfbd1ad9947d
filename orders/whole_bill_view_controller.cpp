/*
 * Shows the signed-in user's orders as a grouped table. Each order is one section, with the shop
 * and state in its header and a footer for the total, and each ordered item is one row. The list
 * is fetched when the view loads and again each time the bill detail screen posts its update
 * notification. A successful reply replaces the WholeBillList and reloads the table; until one
 * arrives there is no list and the table has no sections. Selecting a row pushes the bill detail
 * screen for that item's order and product.
 */
#include "orders/whole_bill_view_controller.h"

#include "orders/bill_detail_view_controller.h"
#include "orders/orders_style.h"
#include "orders/whole_bill_views.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/delete_line_label.h"
#include "widgets/money_text.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {

constexpr double kHeaderHeight = 40;
constexpr double kRowHeight = 120;
constexpr double kFooterHeight = 40;
constexpr ui::EdgeInsets kTableInsets{-35, 0, -20, 0};

} // namespace

WholeBillViewController::WholeBillViewController() = default;

// Removes the observer registered in viewDidLoad, whose handler captures this and calls
// fetchOrderList.
WholeBillViewController::~WholeBillViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

void WholeBillViewController::loadView() {
    // The root covers the main screen's bounds. The table is added here, and its constraints are
    // made later in updateViewConstraints.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->addSubview(tableView());
    setView(root);
}

void WholeBillViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("全部订单"));
    // An empty-titled back item, so the detail screen pushed from here shows its back button
    // without text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The registration has to come before any dequeue: it is what makes
    // dequeueReusableCellWithIdentifier return the WholeBillTableViewCell that the static_cast
    // there relies on.
    tableView()->registerClassForCellReuseIdentifier<WholeBillTableViewCell>(QLatin1String(kCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    // The handler refetches the whole list, and the call that follows makes the first fetch.
    _updateObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(BillDetailViewController::kUpdateWholeBillListNotification),
        [this] { fetchOrderList(); }, this);
    fetchOrderList();
}

void WholeBillViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    styleOrangeNavigationBarOf(this);
}

// When no user info is stored, nothing happens: no request is sent, no overlay appears, and the
// table keeps whatever it showed.
void WholeBillViewController::fetchOrderList() {
    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    if (!userInfo) {
        return;
    }
    // The endpoint is chosen first, then the access token is set from the stored "accessToken".
    _apiModel.APIGetAllOrder();
    _apiModel.setParameters(
        {{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))}});
    // The handler hides this overlay on both success and failure.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &WholeBillViewController::handleGetAllOrderWithInfoDict));
}

// On failure the service's message is shown, and any earlier list stays in place. On success the
// "all_order" array becomes the new list.
void WholeBillViewController::handleGetAllOrderWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // emplace replaces any previous WholeBillList, so a refetch shows the new reply instead of
    // adding to the old one.
    _wholeBillList.emplace(foundation::listValue(info.value(QStringLiteral("all_order"))));
    tableView()->reloadData();
}

// With no list, the count is zero sections. The row, header and selection callbacks below use
// _wholeBillList directly and count on being asked only about sections counted here.
int WholeBillViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return _wholeBillList ? _wholeBillList->numberOfSections() : 0;
}

int WholeBillViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    return _wholeBillList ? _wholeBillList->numberOfRowsInSection(section) : 0;
}

ui::TableViewCell* WholeBillViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                           const ui::IndexPath& indexPath) {
    auto* cell = static_cast<WholeBillTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    // The row's item gives the name ("pname"). Its nested "product" map gives the picture URL and
    // both prices.
    const QVariantMap item = _wholeBillList->contentOfRowInSection(indexPath.row, indexPath.section);
    const QVariantMap product = foundation::mapValue(item.value(QStringLiteral("product")));
    WholeBillTableContentView* content = cell->wholeBillTableContentView();
    ui::setImageWithURL(content->photoImageView(),
                        QUrl(foundation::textOf(product.value(QStringLiteral("index_pic_url")))));
    content->billContentLabel()->setText(foundation::textOf(item.value(QStringLiteral("pname"))));
    content->moneyLabel()->setText(MoneyText::yuanWithUnit(product.value(QStringLiteral("price"))));
    content->oldMoneyLabel()->setText(MoneyText::yuanWithUnit(product.value(QStringLiteral("old_price"))));
    // These two labels get the same text on every row; the item's data is not read for them.
    content->billQuantityLabel()->setText(QStringLiteral("x1"));
    content->fetchStateLabel()->setText(QStringLiteral("未领取"));
    // The shop and the order's state sit in the section's header; the row tells them too.
    const QVariantMap section = _wholeBillList->sectionInfoAtIndex(indexPath.section);
    // Builds one spoken line of seven parts joined by ", ": shop, state label, name, price, the
    // old price's accessible text, quantity and collection state.
    ui::setAccessibilityLabel(
        cell,
        QStringList{section.value(QStringLiteral("shop_name")).toString(),
                    section.value(QStringLiteral("status")).toString(), content->billContentLabel()->text(),
                    content->moneyLabel()->text(), content->oldMoneyLabel()->accessibleText(),
                    content->billQuantityLabel()->text(), content->fetchStateLabel()->text()}
            .join(QStringLiteral(", ")));
    // Constraints are refreshed after the texts are set, because a dequeued cell may be reused
    // with another item's content.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

ui::View* WholeBillViewController::tableViewViewForHeaderInSection(ui::TableView* /*tableView*/,
                                                                   int section) {
    // A new header view is built on every call and filled from the section's shop name and status
    // label.
    auto* header = new WholeBillTableViewHeaderView();
    const QVariantMap info = _wholeBillList->sectionInfoAtIndex(section);
    header->nameLabel()->setText(info.value(QStringLiteral("shop_name")).toString());
    header->stateLabel()->setText(info.value(QStringLiteral("status")).toString());
    header->setNeedsUpdateConstraints();
    header->updateConstraintsIfNeeded();
    return header;
}

ui::View* WholeBillViewController::tableViewViewForFooterInSection(ui::TableView* /*tableView*/,
                                                                   int /*section*/) {
    auto* footer = new WholeBillTableViewFooterView();
    // Every footer is given the same total text, "0.00元".
    footer->totalMoneyLabel()->setText(QStringLiteral("0.00元"));
    return footer;
}

double WholeBillViewController::tableViewHeightForHeaderInSection(ui::TableView* /*tableView*/,
                                                                  int /*section*/) {
    return kHeaderHeight;
}

double WholeBillViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                 const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

double WholeBillViewController::tableViewHeightForFooterInSection(ui::TableView* /*tableView*/,
                                                                  int /*section*/) {
    return kFooterHeight;
}

void WholeBillViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                               const ui::IndexPath& indexPath) {
    const QVariantMap item = _wholeBillList->contentOfRowInSection(indexPath.row, indexPath.section);
    auto detail = ui::ViewController::create<BillDetailViewController>();
    // The order and product ids come from the selected item; the status comes from the order of
    // its section.
    detail->setOrderId(foundation::textOf(item.value(QStringLiteral("orderid"))));
    detail->setProductId(foundation::textOf(item.value(QStringLiteral("product_id"))));
    detail->setOrderStatus(_wholeBillList->payStateOfSection(indexPath.section));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
    // The row is deselected after the push, so its highlight is cleared when the user comes back.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

ui::TableView* WholeBillViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Grouped);
        _tableView->setTableFooterView(new ui::View());
        _tableView->setContentInset(kTableInsets);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

// The table is fitted below the top layout guide once; later passes only run the base
// implementation.
void WholeBillViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
