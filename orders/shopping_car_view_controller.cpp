/*
 * Runs the shopping cart tab. The constructor sets up the tab item, loadView builds a root view
 * with a plain table, and viewDidLoad wires up the table, then fetches the cart for the stored
 * user while a progress overlay shows. The reply replaces _shoppingCartArray, a list of shops in
 * which "p_list" holds each shop's items. The table shows one section per shop, with a header for
 * its name and one fixed-height row per item. The table is pinned between the layout guides once,
 * on the first updateViewConstraints pass.
 */
#include "orders/shopping_car_view_controller.h"

#include "orders/orders_style.h"
#include "orders/shopping_car_views.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "service/service_reply.h"
#include "widgets/delete_line_label.h"
#include "widgets/money_text.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr auto kTitle = "购物车";
constexpr auto kTabTitle = "购物";
constexpr auto kTabImage = "ShoppingTabBar";
constexpr int kTabTag = 1;
constexpr auto kBalanceAccountsImage = "BalanceAccountsBarButton";
// Accessibility name for the balance button, which shows only an image.
constexpr auto kBalanceAccountsName = "结算";
constexpr auto kPlaceholderImage = "ShoppingImagePlaceholder";

// Rows and headers have fixed heights, which the height callbacks return without measuring
// content.
constexpr double kRowHeight = 100;
constexpr double kHeaderHeight = 30;

} // namespace

ShoppingCarViewController::ShoppingCarViewController() {
    ui::TabBarItem item(QString::fromUtf8(kTabTitle), ui::imageNamed(QLatin1String(kTabImage)), kTabTag);
    // Only the title in the normal state is made white.
    item.setTitleTextAttributesForState({OrdersStyle::white()}, ui::TabBarItem::State::Normal);
    setTabBarItem(item);
}

void ShoppingCarViewController::loadView() {
    auto* root = new ui::View();
    root->setBackgroundColor(OrdersStyle::white());
    _tableView = new ui::TableView(ui::TableViewStyle::Plain);
    _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(_tableView);
    // Asks for the constraint pass that runs updateViewConstraints, where the table gets pinned.
    root->setNeedsUpdateConstraints();
    setView(root);
}

void ShoppingCarViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    // An empty-titled back item gives screens pushed from here a back button without text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    const ui::BarButtonItemPtr balance = ui::BarButtonItem::withImage(
        ui::imageNamed(QLatin1String(kBalanceAccountsImage)), [this] { handleBalanceAccounts(); });
    balance->setAccessibilityLabel(QString::fromUtf8(kBalanceAccountsName));
    navigationItem()->setRightBarButtonItem(balance);
    // Content is laid out below the bars rather than under them.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // Every dequeue with kCellIdentifier then returns a ShoppingCarTableViewCell, which the
    // static_cast in the cell callback relies on.
    _tableView->registerClassForCellReuseIdentifier<ShoppingCarTableViewCell>(QLatin1String(kCellIdentifier));
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    // An empty footer view stops the table from drawing separators below the last row.
    _tableView->setTableFooterView(new ui::View());

    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // Without stored user info nothing is fetched, and the table stays empty with no overlay or
    // alert.
    if (!userInfo) {
        return;
    }
    // The endpoint is chosen first, then the access token is set as the only parameter, and only
    // then does the fetch start.
    _apiModel.APIGetShoppingCart();
    _apiModel.setParameters(
        {{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))}});
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly, &ShoppingCarViewController::handleReceivedInfo));
}

void ShoppingCarViewController::handleReceivedInfo(const QVariant& reply) {
    // The overlay is hidden first, so it also goes away when the request fails.
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    // On failure the service's message is shown, and the previous cart data and table stay as they
    // were.
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // The whole list is replaced and then the table reloads from it.
    _shoppingCartArray = foundation::listValue(info.value(QStringLiteral("shopping_cart")));
    _tableView->reloadData();
}

void ShoppingCarViewController::handleBalanceAccounts() {}

QVariantMap ShoppingCarViewController::shopAt(int section) const {
    // QList::value returns a default-constructed QVariant for an out-of-range index instead of
    // failing.
    return foundation::mapValue(_shoppingCartArray.value(section));
}

QVariantList ShoppingCarViewController::itemsOfShopAt(int section) const {
    // Read anew from the stored cart on every call, so counts and cells always follow the last
    // reply.
    return foundation::listValue(shopAt(section).value(QStringLiteral("p_list")));
}

int ShoppingCarViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    // One section per shop in the reply.
    return int(_shoppingCartArray.size());
}

int ShoppingCarViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    return int(itemsOfShopAt(section).size());
}

ui::TableViewCell* ShoppingCarViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                             const ui::IndexPath& indexPath) {
    auto* cell = static_cast<ShoppingCarTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    // As in shopAt, value() yields an empty QVariant for a row that is out of range.
    const QVariantMap item = foundation::mapValue(itemsOfShopAt(indexPath.section).value(indexPath.row));
    // The placeholder image shows while the picture at index_pic_url loads.
    ui::setImageWithURLPlaceholderImage(cell->shoppingImageView(),
                                        QUrl(foundation::textOf(item.value(QStringLiteral("index_pic_url")))),
                                        ui::imageNamed(QLatin1String(kPlaceholderImage)));
    cell->titleLabel()->setText(foundation::textOf(item.value(QStringLiteral("pname"))));
    cell->moneyLabel()->setText(MoneyText::yuanWithUnit(item.value(QStringLiteral("price"))));
    // Both prices go through MoneyText::yuanWithUnit, so they share one format.
    cell->oldMoneyLabel()->setText(MoneyText::yuanWithUnit(item.value(QStringLiteral("old_price"))));
    // A reused cell updates its constraints right away so its layout fits the new text before it
    // is shown.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}

ui::View* ShoppingCarViewController::tableViewViewForHeaderInSection(ui::TableView* /*tableView*/,
                                                                     int section) {
    // A new header view is made on every request; headers are not reused.
    auto* header = new ShoppingCarTableHeaderCell();
    header->titleLabel()->setText(foundation::textOf(shopAt(section).value(QStringLiteral("shop_name"))));
    header->setNeedsUpdateConstraints();
    header->updateConstraintsIfNeeded();
    return header;
}

double ShoppingCarViewController::tableViewHeightForHeaderInSection(ui::TableView* /*tableView*/,
                                                                    int /*section*/) {
    return kHeaderHeight;
}

double ShoppingCarViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                   const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void ShoppingCarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                 const ui::IndexPath& indexPath) {
    // Selection is cleared at once, with animation; tapping a row does nothing else.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void ShoppingCarViewController::updateViewConstraints() {
    // The constraints are made only once; later passes just run the base implementation.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_tableView, [this](ui::ConstraintMaker& make) {
            // Top and bottom follow the layout guides, so the table stays between the top and
            // bottom bars.
            make.top.equalTo(topLayoutGuide()->bottom());
            make.bottom.equalTo(bottomLayoutGuide()->top());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
