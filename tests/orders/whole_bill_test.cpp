/*
 * Checks the all-orders screen, which lays out one table section per order, with a header for shop
 * and state, a footer for the total, and a row for each product in the order's detail, and also
 * checks the WholeBillList model behind it. The open helper queues the getAllOrder reply, shows
 * the screen and waits until wholeBillList has a value before settling. Tests cover texts and
 * heights, the accessible name of a row, focus under Page Up and Page Down at the list's ends, the
 * tap into an order's detail, refetching on a posted notification, view counts and pop time with
 * thousands of orders, and the model's answers outside its range.
 */
#include "orders/bill_detail_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "orders/whole_bill_views.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/cpu_time.h"
#include "widgets/delete_line_label.h"

#include <QAccessible>
#include <QApplication>

namespace {

// QL1 has two products, QL2 one, and QL3 an empty detail, which gives sections of 2, 1 and 0 rows.
constexpr auto kTwoOrders = R"({"status":10000,"msg":"ok","all_order":[
  {"orderid":"QL1","buid":2001,"price":12.5,"status":50002,"shop_name":"蜀香阁火锅","created_at":1767196800,
   "detail":[{"pname":"双人套餐","orderid":"QL1","product_id":1001,
              "product":{"index_pic_url":"http://127.0.0.1:1/a.png","price":12.5,"old_price":228}},
             {"pname":"单人套餐","orderid":"QL1","product_id":1009,
              "product":{"index_pic_url":"http://127.0.0.1:1/b.png","price":9.9,"old_price":20}}]},
  {"orderid":"QL2","status":50006,"shop_name":"甜心烘焙坊",
   "detail":[{"pname":"慕斯蛋糕","orderid":"QL2","product_id":1002,"product":{"price":49,"old_price":168}}]},
  {"orderid":"QL3","status":50004,"shop_name":"空订单","detail":[]}
]})";

class WholeBill : public OrdersTest {
protected:
    std::shared_ptr<WholeBillViewController> open(const QByteArray& reply = kTwoOrders) {
        this->reply("/order/getAllOrder", reply);
        auto list = ui::ViewController::create<WholeBillViewController>();
        show(list);
        EXPECT_TRUE(driver::waitFor([&] { return list->wholeBillList().has_value(); }));
        driver::settle();
        return list;
    }
    // Returns null while the row has no cell on screen, so callers can assert on it before reading
    // labels.
    static WholeBillTableContentView* row(WholeBillViewController* list, int section, int row) {
        auto* cell = static_cast<WholeBillTableViewCell*>(
            list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, section)));
        return cell ? cell->wholeBillTableContentView() : nullptr;
    }
    // Null for a section whose header is off screen; the check at the end of the many-orders test
    // relies on this.
    static auto* header(WholeBillViewController* list, int section) {
        return static_cast<WholeBillTableViewHeaderView*>(list->tableView()->headerViewForSection(section));
    }
};

TEST_F(WholeBill, OneSectionPerOrderHeadedByShopAndStatusWithARowPerProduct) {
    auto list = open();
    EXPECT_EQ(_server.lastRequest().path, path("/order/getAllOrder"));
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    ui::TableView* table = list->tableView();
    // The order with an empty detail still counts as a section with a header and a footer, but it
    // has no rows.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table->numberOfRowsInSection(2), 0);
    const struct {
        const char* shop;
        const char* status;
    } headers[] = {{"蜀香阁火锅", "已付款"}, {"甜心烘焙坊", "等待自取"}, {"空订单", ""}};
    // Headers and footers have views while they are on screen.
    for (int section = 0; section < 3; ++section) {
        // Each section is scrolled into view first, because its header and footer views exist only
        // while visible.
        table->scrollRectToVisibleAnimated(table->rectForSection(section), false);
        ASSERT_NE(header(list.get(), section), nullptr);
        EXPECT_EQ(header(list.get(), section)->nameLabel()->text(), headers[section].shop);
        EXPECT_EQ(header(list.get(), section)->stateLabel()->text(), headers[section].status);
        auto* footer = static_cast<WholeBillTableViewFooterView*>(table->footerViewForSection(section));
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->totalMoneyFixLabel()->text(), "合计：");
        EXPECT_EQ(footer->totalMoneyLabel()->text(), "0.00元");
    }
    // Scrolling back to the negative top inset is the topmost offset, so the first rows have cells
    // again for row().
    table->setContentOffset({0, -table->contentInset().top});
    WholeBillTableContentView* first = row(list.get(), 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->billContentLabel()->text(), "双人套餐");
    // Prices are shown as the reply gives them: 12.5 stays 12.5 and is not padded to two decimals.
    EXPECT_EQ(first->moneyLabel()->text(), "￥12.5元");
    EXPECT_EQ(first->oldMoneyLabel()->text(), "￥228元");
    EXPECT_TRUE(first->oldMoneyLabel()->isWithDeleteLine());
    // A listener hears the row with its shop and state, and the struck price as the original one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(
                  table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)))
                  ->text(QAccessible::Name),
              "蜀香阁火锅, 已付款, 双人套餐, ￥12.5元, 原价￥228元, x1, 未领取");
    EXPECT_EQ(row(list.get(), 0, 1)->moneyLabel()->text(), "￥9.9元");
    // The reply carries no count or fetch state, yet each of the three product rows shows x1 and
    // 未领取.
    for (const auto& [section, index] : {std::pair{0, 0}, {0, 1}, {1, 0}}) {
        EXPECT_EQ(row(list.get(), section, index)->billQuantityLabel()->text(), "x1");
        EXPECT_EQ(row(list.get(), section, index)->fetchStateLabel()->text(), "未领取");
    }
    // Rows are 120 tall and headers and footers 40; kSixRows below uses these heights to overflow
    // the screen.
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)).height(), 120);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 40);
    EXPECT_EQ(table->rectForFooterInSection(0).height(), 40);
    driver::saveScreenshot(_window.get(), "order-list");
}

// Three orders of two products each: six rows of 120 points, more than the screen shows.
constexpr auto kSixRows = R"({"status":10000,"all_order":[
  {"orderid":"QL1","status":50002,"shop_name":"蜀香阁火锅","detail":[
    {"pname":"商品1","orderid":"QL1","product_id":1,"product":{"price":1,"old_price":2}},
    {"pname":"商品2","orderid":"QL1","product_id":2,"product":{"price":1,"old_price":2}}]},
  {"orderid":"QL2","status":50002,"shop_name":"甜心烘焙坊","detail":[
    {"pname":"商品3","orderid":"QL2","product_id":3,"product":{"price":1,"old_price":2}},
    {"pname":"商品4","orderid":"QL2","product_id":4,"product":{"price":1,"old_price":2}}]},
  {"orderid":"QL3","status":50002,"shop_name":"空中花园","detail":[
    {"pname":"商品5","orderid":"QL3","product_id":5,"product":{"price":1,"old_price":2}},
    {"pname":"商品6","orderid":"QL3","product_id":6,"product":{"price":1,"old_price":2}}]}
]})";

// Page Down to the list's end puts the focus on its last row, which shows whole at the very bottom, and
// Page Up to its start on its first row, which shows whole at the very top.
TEST_F(WholeBill, PageKeysReachTheFirstAndTheLastRow) {
    // Keyboard navigation is installed before the screen opens, so Tab and the page keys move
    // focus among the table's cells.
    ui::installKeyboardNavigation();
    auto list = open(kSixRows);
    ui::TableView* table = list->tableView();
    // Walks up from the focused widget to the first row cell inside this table and returns its
    // product name, or an empty string when focus is elsewhere.
    const auto focusedProduct = [table] {
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* cell = qobject_cast<WholeBillTableViewCell*>(widget);
                cell && table->isAncestorOf(cell)) {
                return cell->wholeBillTableContentView()->billContentLabel()->text();
            }
        }
        return QString();
    };
    // Only rows that have a cell are looked at. The cell's bounds, mapped into the table, must lie
    // wholly inside the visible content, so a clipped row or one without a cell gives false.
    const auto showsWhole = [table](const QString& product) {
        for (ui::TableViewCell* cell : table->visibleCells()) {
            auto* row = static_cast<WholeBillTableViewCell*>(cell);
            if (row->wholeBillTableContentView()->billContentLabel()->text() == product) {
                return table->visibleContentRect().contains(cell->convertRectToView(cell->bounds(), table));
            }
        }
        return false;
    };
    // At most ten Tabs are pressed, so the loop ends even if focus never reaches a row; the
    // assertion then reports it.
    for (int tabs = 0; tabs < 10 && focusedProduct().isEmpty(); ++tabs) {
        driver::pressKey(Qt::Key_Tab);
    }
    ASSERT_EQ(focusedProduct(), "商品1");
    // Five presses; the checks below expect the offset to have reached its maximum by then.
    for (int pages = 0; pages < 5; ++pages) {
        driver::pressKey(Qt::Key_PageDown);
    }
    EXPECT_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    EXPECT_TRUE(showsWhole("商品6"));
    EXPECT_EQ(focusedProduct(), "商品6") << "the last row, whole at the bottom";
    // Shift+Tab moves focus back one row, so the next Page Down has to bring focus back to the
    // last row while the offset cannot move.
    driver::pressKey(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focusedProduct(), "商品5");
    driver::pressKey(Qt::Key_PageDown);
    EXPECT_EQ(focusedProduct(), "商品6") << "Page Down at the bottom";

    // Five presses; the offset is then expected at its minimum.
    for (int pages = 0; pages < 5; ++pages) {
        driver::pressKey(Qt::Key_PageUp);
    }
    EXPECT_EQ(table->contentOffset().y(), table->minimumContentOffset().y());
    EXPECT_TRUE(showsWhole("商品1"));
    EXPECT_EQ(focusedProduct(), "商品1") << "the first row, whole at the top";
    driver::pressKey(Qt::Key_Tab);
    ASSERT_EQ(focusedProduct(), "商品2");
    driver::pressKey(Qt::Key_PageUp);
    EXPECT_EQ(focusedProduct(), "商品1") << "Page Up at the top";
}

// Tapping section 1's row passes that order's id, the product_id as a string, and its status into
// the detail screen, and no selection is left on the table.
TEST_F(WholeBill, ARowOpensTheOrderDetailWithItsIdsAndStatus) {
    auto list = open();
    reply("/order/getCaptchaDetail", R"({"status":10000})");
    driver::tap(row(list.get(), 1, 0));
    auto* detail = waitForScreen<BillDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->orderId(), "QL2");
    EXPECT_EQ(detail->productId(), "1002");
    EXPECT_EQ(detail->orderStatus(), 50006);
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow().has_value());

    // Requests are cleared before the pop, so an empty list afterwards shows that coming back to
    // the list does not fetch again.
    _server.clearRequests();
    _navigation->popViewController(false);
    driver::settle();
    EXPECT_TRUE(_server.requestsTo(path("/order/getAllOrder")).isEmpty());
}

// The count of 2 includes the first open's request, so the notification made exactly one more
// fetch; the failed reply keeps the three earlier sections.
TEST_F(WholeBill, APostedUpdateFetchesAgainAndAFailureKeepsTheList) {
    auto list = open();
    reply("/order/getAllOrder", R"({"status":10002,"msg":"登录已过期，请重新登录"})");
    foundation::NotificationCenter::defaultCenter().postNotificationName("UPDATE_WHOLE_BILL_LIST");
    EXPECT_EQ(takeAlertMessage(), "登录已过期，请重新登录");
    EXPECT_EQ(_server.requestsTo(path("/order/getAllOrder")).size(), 2);
    EXPECT_EQ(list->tableView()->numberOfSections(), 3);

    // An order with no shop or price and one empty product still yields a section and a row;
    // status 50001 is labelled 等待付款 and the empty price gives an empty money label.
    reply("/order/getAllOrder", R"({"status":10000,"all_order":[{"status":50001,"detail":[{}]}]})");
    foundation::NotificationCenter::defaultCenter().postNotificationName("UPDATE_WHOLE_BILL_LIST");
    ASSERT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfSections() == 1; }));
    EXPECT_EQ(header(list.get(), 0)->stateLabel()->text(), "等待付款");
    EXPECT_EQ(row(list.get(), 0, 0)->moneyLabel()->text(), "");
}

// Views the screen may hold, whatever the number of orders: a screen of rows, headers and footers.
constexpr qsizetype kMostViews = 400;
// Upper bound for clock.elapsed(), measured across the pop back to the root screen.
constexpr qint64 kBackMilliseconds = 1000;

// Even indices get an empty detail and odd ones a single product, so 4000 orders give 4000
// sections and 2000 rows. The shop is named 店 plus the index, so for a count of 2 the result holds
// QL0 with no products and QL1 with 套餐1. A comma goes before every entry but the first.
QByteArray manyOrders(int count) {
    QByteArray orders = R"({"status":10000,"msg":"ok","all_order":[)";
    for (int index = 0; index < count; ++index) {
        const QByteArray n = QByteArray::number(index);
        orders +=
            QByteArray(index > 0 ? "," : "") + R"({"orderid":"QL)" + n +
            R"(","status":50002,"shop_name":"店)" + n + R"(","detail":)" +
            (index % 2 == 0 ? QByteArray("[]")
                            : R"([{"pname":"套餐)" + n + R"(","product":{"price":9.9,"old_price":20}}])") +
            "}";
    }
    return orders + "]}";
}

TEST_F(WholeBill, ThousandsOfOrdersMakeViewsOnlyForWhatShowsAndGoBackAtOnce) {
    constexpr int kOrders = 4000;
    reply("/order/getAllOrder", manyOrders(kOrders));
    auto list = show(ui::ViewController::create<WholeBillViewController>());
    // A longer timeout than the default, for parsing and laying out the large reply.
    ASSERT_TRUE(driver::waitFor([&] { return list->wholeBillList().has_value(); }, 20000));
    driver::settle();
    ui::TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), kOrders);
    // The bound does not grow with the 4000 orders, so the screen keeps views only for what is on
    // screen.
    EXPECT_LE(list->view()->findChildren<QWidget*>().size(), kMostViews);

    // Far down, with the wheel: the orders shown there have their headers, and no more views.
    table->setContentOffset({0, table->maximumContentOffset().y() / 2});
    // The wheel scrolls on from halfway down, where no view has been created yet.
    driver::wheel(table, 10);
    const QList<ui::IndexPath> rows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.isEmpty());
    int headersShown = 0;
    // Every section between the first and last visible row whose header meets the bounds must have
    // a header view, named after its section index as manyOrders names the shops.
    for (int section = rows.first().section; section <= rows.last().section; ++section) {
        if (table->rectForHeaderInSection(section).intersects(table->bounds())) {
            ASSERT_NE(header(list.get(), section), nullptr) << section;
            EXPECT_EQ(header(list.get(), section)->nameLabel()->text(), QStringLiteral("店%1").arg(section));
            ++headersShown;
        }
    }
    EXPECT_GT(headersShown, 0);
    // Section 0 lies far above, so no header view is kept for it.
    EXPECT_EQ(header(list.get(), 0), nullptr);
    EXPECT_LE(list->view()->findChildren<QWidget*>().size(), kMostViews);

    // The clock starts before goBack, and the wait ends once the root controller is on top again.
    const cpu_time::Timer clock;
    driver::goBack(_navigation.get());
    ASSERT_TRUE(driver::waitFor([&] { return _navigation->topViewController() == _root.get(); }));
    EXPECT_LE(clock.elapsed(), kBackMilliseconds);
}

// The model is built directly: the second entry is a string, not a map, yet it still counts as a
// section with no rows, and the first entry's one-element detail gives one row.
TEST(WholeBillList, AnswersNothingOutsideItsRangeAndNeverHoldsAMissingValue) {
    const WholeBillList list(
        {QVariantMap{{"orderid", "QL1"}, {"status", "50006"}, {"detail", QVariantList{1}}},
         QString("not an order")});
    EXPECT_EQ(list.numberOfSections(), 2);
    EXPECT_EQ(list.numberOfRowsInSection(0), 1);
    // Section 1 is the non-map entry, while -1 and 2 fall outside the list; all three give zero
    // rows and pay state 0.
    for (const int section : {-1, 1, 2}) {
        EXPECT_EQ(list.numberOfRowsInSection(section), 0) << section;
        EXPECT_EQ(list.payStateOfSection(section), 0) << section;
    }
    EXPECT_TRUE(list.sectionInfoAtIndex(-1).isEmpty());
    EXPECT_TRUE(list.sectionInfoAtIndex(2).isEmpty());
    EXPECT_TRUE(list.contentOfRowInSection(1, 0).isEmpty());
    EXPECT_TRUE(list.contentOfRowInSection(0, -1).isEmpty());
    EXPECT_EQ(list.payStateOfSection(0), 50006);
    const QVariantMap info = list.sectionInfoAtIndex(1);
    // Even the non-map entry yields a section info of 14 keys, each holding a valid value.
    EXPECT_EQ(info.size(), 14);
    for (auto it = info.cbegin(); it != info.cend(); ++it) {
        EXPECT_TRUE(it.value().isValid()) << it.key().toStdString();
    }
    // The status sent as the string 50006 is read as pay state 50006 and labelled 等待自取 in the
    // section info.
    EXPECT_EQ(list.sectionInfoAtIndex(0).value("status"), "等待自取");
}

} // namespace
