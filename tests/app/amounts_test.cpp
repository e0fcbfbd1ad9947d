// Every place that shows a price, an amount of money or a count the service sends, with the
// values a service may send: ordinary ones as the screens' formats write them, and values that
// cannot be a price or a count (negative, past any sane size, not a number) as the empty text,
// never with a sign or a unit of their own. An amount to pay shows only what can be paid.

#include "goods/home_tiles.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_detail_blocks.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_table_view_cells.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_detail_views.h"
#include "merchants/business_recruit_view.h"
#include "merchants/found_detail_view_controller.h"
#include "merchants/found_detail_views.h"
#include "merchants/found_view_controller.h"
#include "merchants/found_views.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/bill_detail_views.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/confirm_bill_views.h"
#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/my_wallet_views.h"
#include "orders/whole_bill_view_controller.h"
#include "orders/whole_bill_views.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/scroll_view.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "tests/app/stub_sign_in.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/delete_line_label.h"

#include <QJsonDocument>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A value as the service sends it; nullopt leaves its key out.
using Sent = std::optional<QVariant>;

// Kind picks the list of value cases a place is checked against; the lists differ in what they
// accept (fractions, text, a missing key) and in how the accepted values are written.
enum class Kind { Price, AmountToPay, Cents, Count };

// What each kind shows for a value: the text that fills the place's format, or empty for a value
// the place shows as nothing at all.
struct ValueCase {
    // Passed to SCOPED_TRACE, so a failure names the case that broke.
    const char* name;
    // A nullopt here makes `with` remove the key from the sample map, so the case sees the key
    // absent rather than null.
    Sent sent;
    // Empty means the whole label is expected to be empty, not the place's format with an empty
    // value in it: a price format "￥%1元" expects "", never "￥元".
    QString shown;
};

// The lists are function-local statics, built on the first call and shared by every later test, so
// the returned reference stays valid. Kind::Count leaves the switch through break and reaches the
// final return.
const QList<ValueCase>& valueCases(Kind kind) {
    // Prices round to two decimals and drop trailing zeros: 12.3456 gives "12.35", and the text
    // "9.999" rounds to "10". Text is read as a number, so "-1" is negative like -1. The largest
    // shown value is 100000000; 100000000.5 is already past it and shows nothing.
    static const QList<ValueCase> prices{{"fraction", 9.9, "9.9"},
                                         {"whole", 12, "12"},
                                         {"free", 0, "0"},
                                         {"past two decimals", 12.3456, "12.35"},
                                         {"text", "9.5", "9.5"},
                                         {"text past two decimals", "9.999", "10"},
                                         {"largest", 100'000'000, "100000000"},
                                         {"negative", -1, ""},
                                         {"negative cent", -0.01, ""},
                                         {"negative text", "-1", ""},
                                         {"huge", 1e308, ""},
                                         {"400 digits", QString(400, QLatin1Char('9')), ""},
                                         {"past the largest", 100'000'000.5, ""},
                                         {"not a number", "abc", ""},
                                         {"missing", std::nullopt, ""}};
    // Unlike prices, text keeps its own form here, so "9.90" and "0.00" show with their zeros. A
    // positive number that rounds to no cents, such as 0.004, shows nothing, while exactly 0 shows
    // "0".
    static const QList<ValueCase> amountsToPay{{"fraction", 9.9, "9.9"},
                                               {"whole", 12, "12"},
                                               {"a cent", 0.01, "0.01"},
                                               {"past two decimals", 12.3456, "12.35"},
                                               {"text", "9.90", "9.90"},
                                               {"largest", 100'000'000, "100000000"},
                                               {"free", 0, "0"},
                                               {"rounds to nothing", 0.004, ""},
                                               {"text of nothing", "0.00", "0.00"},
                                               {"negative", -1, ""},
                                               {"huge", 1e308, ""},
                                               {"not a number", "abc", ""},
                                               {"missing", std::nullopt, ""}};
    // Values are whole cents shown in units with two decimals: 123456 becomes "1234.56" and 5
    // becomes "0.05". Unlike every other kind, a missing key counts as zero and shows "0.00".
    static const QList<ValueCase> cents{{"ordinary", 123456, "1234.56"},
                                        {"cents", 5, "0.05"},
                                        {"none", 0, "0.00"},
                                        {"negative", -1, ""},
                                        {"huge", 1e308, ""},
                                        {"not a number", "abc", ""},
                                        {"missing", std::nullopt, "0.00"}};
    // Counts take whole numbers only, as a number or as text ("12"); a fraction such as 2.5 shows
    // nothing.
    static const QList<ValueCase> counts{
        {"some", 3, "3"},      {"none", 0, "0"},    {"text", "12", "12"},      {"negative", -1, ""},
        {"fraction", 2.5, ""}, {"huge", 1e308, ""}, {"not a number", "x", ""}, {"missing", std::nullopt, ""}};
    switch (kind) {
    case Kind::Price:
        return prices;
    case Kind::AmountToPay:
        return amountsToPay;
    case Kind::Cents:
        return cents;
    case Kind::Count:
        break;
    }
    return counts;
}

// The map with `key` set to the value, or without it.
QVariantMap with(QVariantMap map, const QString& key, const Sent& value) {
    // The map is taken by value, so each caller's sample map stays untouched between cases.
    if (value) {
        map.insert(key, *value);
    } else {
        // Removing, not just skipping the insert, matters because the sample maps already hold
        // every key: with(product, "price", nullopt) drops the ordinary 9.9 price the sample
        // carried.
        map.remove(key);
    }
    return map;
}

QByteArray json(const QVariantMap& reply) {
    // A 400-digit QString becomes a JSON string and 1e308 a JSON number, so the screens parse each
    // value as the service would send it.
    return QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact);
}

// Declared ahead so Place's callback can take an Amounts& before the fixture class is defined.
class Amounts;

// One place: where it shows, the kind of value it shows and its format around the value's text.
struct Place {
    const char* name;
    Kind kind;
    const char* format;
    // Opens the place with `value` under its key and returns the label's text. The helpers return
    // "no row", "no head" or "no item" when the cell is missing; no expected text matches those,
    // so a missing cell fails the comparison.
    std::function<QString(Amounts& test, const Sent& value)> shown;
};

// gtest finds this overload by argument-dependent lookup and prints only the name, since the
// callback has nothing useful to print.
void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

// Each parameter is one Place; a single test runs all of that place's value cases in turn, opening
// the screen afresh for each.
class Amounts : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        // The sign-in stub is built from the server's origin, so it can only be created once the
        // server exists, hence the optional.
        _signIn.emplace(_server.origin());
        // Empty comment and city lists are set for every place, so any screen that asks for them
        // gets an answer.
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[]})");
        reply("/city/getSubCityList", R"({"status":10000,"msg":"ok","all_city":[]})");
    }
    void TearDown() override {
        // Screens and alerts are closed before the sign-in stub is dropped.
        close();
        _signIn.reset();
    }

public:
    void reply(const QString& endpoint, const QByteArray& body) {
        // Helpers pass paths relative to "/custom/v1"; the prefix is added only here.
        _server.setJsonReply(QStringLiteral("/custom/v1") + endpoint, body);
    }

    // Shows the screen and waits until what it asked for as it opened has been answered.
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        // Closing first means only one screen is up at a time, and alerts left by the previous
        // case are gone.
        close();
        // The wait needs both a request made after this count and no request still in flight, so
        // it cannot pass before the screen has sent its opening request. A screen that sends none
        // makes the wait time out and the EXPECT fail.
        const qsizetype before = _server.requests().size();
        _navigation = ui::ViewController::create<ui::NavigationController>(screen);
        _window = driver::showWindow(_navigation);
        EXPECT_TRUE(driver::waitFor(
            [&] { return _server.requests().size() > before && net::requestsInFlight() == 0; }));
        // The extra settle lets the screen lay out the answers it received before labels are read.
        driver::settle();
        return screen;
    }

private:
    void close() {
        // Each visible alert is dismissed with button 0 and no animation, so nothing raised during
        // one case stays over the next screen.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _navigation.reset();
    }

    // Lives for the whole fixture; each helper's replies are set on it before the screen that
    // requests them is shown.
    teststub::StubServer _server;
    std::optional<StubSignIn> _signIn;
    // Hold the screen currently shown; show replaces them and close resets them.
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

// The confirmation shows its hand-over without asking the service.
QString confirmation(Amounts&, const QString& key, const Sent& value,
                     const std::function<QString(ConfirmBillViewController&)>& label) {
    // The fixture is not used: the data arrives through setTriggerInfoDict, so no reply is needed.
    auto confirm = ui::ViewController::create<ConfirmBillViewController>();
    confirm->setTriggerInfoDict(
        with({{"status", 10000}, {"name", "充电头"}, {"price", 9.9}, {"old_price", 20}}, key, value));
    auto navigation = ui::ViewController::create<ui::NavigationController>(confirm);
    // The window and navigation are local, so the screen stays shown only until the label has been
    // read and then closes on return.
    const auto window = driver::showWindow(navigation);
    return label(*confirm);
}

// The review editor shows the order's product as the pending-review list hands it over.
QString reviewEditor(Amounts&, const QString& key, const Sent& value,
                     const std::function<QString(AppraiseDetailProfileView&)>& label) {
    // As in the confirmation, the data is handed over directly and the window is local to this
    // call.
    auto editor = ui::ViewController::create<AppraiseDetailViewController>();
    editor->setProfileDict(
        with({{"pname", "双人套餐"}, {"price", 99}, {"old_price", 228}, {"index_pic_url", ""}}, key, value));
    auto navigation = ui::ViewController::create<ui::NavigationController>(editor);
    const auto window = driver::showWindow(navigation);
    return label(*editor->profileView());
}

// Every field but `key` keeps an ordinary value, so only the value under test can blank a label.
QString goodsList(Amounts& test, const QString& key, const Sent& value,
                  const std::function<QString(SnatchGoodsRunningTableViewCell&)>& label) {
    const QVariantMap product{{"product_id", 1}, {"name", "充电头"},  {"price", 9.9},    {"old_price", 20},
                              {"sale_count", 3}, {"total_count", 10}, {"rush_time", 1e9}};
    test.reply("/product/getProductList", json({{"status", 10000},
                                                {"has_more", false},
                                                {"product_list", QVariantList{with(product, key, value)}}}));
    auto list = test.show(ui::ViewController::create<SnatchGoodsViewController>());
    // The list fills from the reply after opening, so the row is waited for before the cell is
    // asked for.
    EXPECT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 1; }));
    // A cell of another type casts to null and is reported as "no row".
    auto* cell = dynamic_cast<SnatchGoodsRunningTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? label(*cell) : QStringLiteral("no row");
}

QString goodsDetail(Amounts& test, const QString& key, const Sent& value,
                    const std::function<QString(SnatchGoodsDetailViewController&)>& label) {
    // The product id is given both here and through setProductId below; the page is set up before
    // show, which waits for its opening request.
    const QVariantMap product{{"product_id", 1001}, {"name", "火锅套餐"},        {"price", 99},
                              {"old_price", 228},   {"remain_count", 13},        {"sale_count", 37},
                              {"rush_time", 1e9},   {"pic_urls", QVariantList{}}};
    test.reply("/product/getProductInfo",
               json({{"status", 10000}, {"product_info", with(product, key, value)}}));
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(QStringLiteral("1001"));
    return label(*test.show(page));
}

QString orderList(Amounts& test, const Sent& value) {
    // Only the price nested in the item's "product" map varies; the key is always "price" here.
    const QVariantMap item{{"pname", "双人套餐"},
                           {"orderid", "QL1"},
                           {"product_id", 1001},
                           {"product", with({{"old_price", 228}}, QStringLiteral("price"), value)}};
    // One order with one item, so its row is the first in section 0.
    const QVariantMap order{{"orderid", "QL1"}, {"status", 50002}, {"detail", QVariantList{item}}};
    test.reply("/order/getAllOrder", json({{"status", 10000}, {"all_order", QVariantList{order}}}));
    auto list = test.show(ui::ViewController::create<WholeBillViewController>());
    auto* cell = static_cast<WholeBillTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? cell->wholeBillTableContentView()->moneyLabel()->text() : QStringLiteral("no row");
}

QString orderDetail(Amounts& test, const Sent& value) {
    // The varied price lives in "product_info"; the order's ids and status are set on the screen
    // before show.
    test.reply("/order/getCaptchaDetail",
               json({{"status", 10000},
                     {"order_info", QVariantMap{{"orderid", "ql1"}}},
                     {"product_info", with({{"name", "双人套餐"}}, QStringLiteral("price"), value)}}));
    auto detail = ui::ViewController::create<BillDetailViewController>();
    detail->setOrderId(QStringLiteral("ql1"));
    detail->setProductId(QStringLiteral("1001"));
    detail->setOrderStatus(50002);
    return test.show(detail)->billDetailHeaderView()->currentMoneyLabel()->text();
}

// `key` is in "wallet_info", or in "user_info" where `inUserInfo` says so.
QString wallet(Amounts& test, const QString& key, const Sent& value,
               const std::function<QString(MyWalletViewController&)>& label, bool inUserInfo = false) {
    // Only one of the two maps carries the varied key; the other is sent as is. The balance 100 is
    // in cents like the Cents cases.
    const QVariantMap user{{"name", "甲"}, {"level", 3}};
    const QVariantMap wallet{{"balance", 100}, {"gold", 1}};
    test.reply("/wallet/getMyWallet",
               json({{"status", 10000},
                     {"user_info", inUserInfo ? with(user, key, value) : user},
                     {"wallet_info", inUserInfo ? wallet : with(wallet, key, value)}}));
    return label(*test.show(ui::ViewController::create<MyWalletViewController>()));
}

QString walletRecord(Amounts& test, const Sent& value) {
    // One record whose order_price is the varied value, read against the Cents cases.
    const QVariantMap record =
        with({{"pay_type", 1}, {"created_at", 1e9}}, QStringLiteral("order_price"), value);
    // "wallet_datail" is the key spelled as the screen reads it.
    test.reply("/wallet/getWalletDetail", json({{"status", 10000}, {"wallet_datail", QVariantList{record}}}));
    auto records = test.show(ui::ViewController::create<MyWalletDealRecordViewController>());
    auto* cell = static_cast<MyWalletDealRecordTableViewCell*>(
        records->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    // The format "-%1" puts a minus before the value: 123456 gives "-1234.56", and a missing value
    // gives "-0.00".
    return cell ? cell->moneyLabel()->text() : QStringLiteral("no row");
}

// The home page's first gift tile; the other sections answer with nothing.
QString homeTile(Amounts& test, const QString& key, const Sent& value,
                 const std::function<QString(HomeImageView&)>& label) {
    const QVariantMap product{
        {"product_id", 1001}, {"name", "火锅"}, {"price", 12}, {"old_price", 20}, {"index_pic_url", ""}};
    // Only the gift section carries data; the tile read is the first product of this list.
    test.reply("/common/appIndexSixGift", json({{"status", 10000},
                                                {"promotion", "每天10点准时开抢"},
                                                {"product_list", QVariantList{with(product, key, value)}}}));
    // The other home sections get a bare success reply so none of the page's opening requests is
    // left unanswered.
    for (const char* endpoint : {"/common/appIndexTopImage", "/common/appIndexFourActivity",
                                 "/common/appIndexSixTicket", "/common/appIndexFiveJob"}) {
        test.reply(QLatin1String(endpoint), R"({"status":10000})");
    }
    auto page = test.show(ui::ViewController::create<HomeViewController>());
    // The gift model fills after the reply, so its product count is waited on before the tile is
    // read.
    EXPECT_TRUE(driver::waitFor([&] { return page->appIndexSixGiftModel()->productListCount() == 1; }));
    return label(*page->homeSnatchGoodsView()->homeImageViews_1()->homeImageView_1());
}

// The merchant page's one gift, scrolled into view.
QString merchantGift(Amounts& test, const QString& key, const Sent& value,
                     const std::function<QString(BusinessDetailGiftTableViewCell&)>& label) {
    const QVariantMap gift{{"product_id", 1024}, {"name", "礼物"}, {"price", 9.9},
                           {"old_price", 19.9},  {"rush_time", 0}, {"index_pic_url", ""}};
    test.reply("/user/getBusinessDetail",
               json({{"status", 10000},
                     {"business", QVariantMap{{"buid", 12}, {"shop_name", "蜀香阁火锅"}}},
                     {"product_list", QVariantList{with(gift, key, value)}}}));
    // One job gives the recruit table one row; the wait below requires it, so the page's height is
    // final before scrolling.
    test.reply("/job/getJobListByBuid", R"({"status":10000,"job_list":[{"id":3001,"buid":12}]})");
    auto screen = ui::ViewController::create<BusinessDetailViewController>();
    screen->setBuidString(QStringLiteral("12"));
    test.show(screen);
    EXPECT_TRUE(driver::waitFor([&] {
        return screen->tableView()->numberOfRowsInSection(0) == 1 &&
               screen->recruitView()->tableView()->numberOfRowsInSection(0) == 1;
    }));
    driver::settle();
    ui::ScrollView* page = screen->scrollView();
    // Scrolling to the largest vertical offset brings the gift row into view, with settles before
    // and after so layout is done each time.
    page->setContentOffset(QPointF(0, page->maximumContentOffset().y()));
    driver::settle();
    auto* cell = qobject_cast<BusinessDetailGiftTableViewCell*>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? label(*cell) : QStringLiteral("no row");
}

// The discovery list's one activity, with the recommend strip or without.
QString discovery(Amounts& test, const QString& key, const Sent& value, bool recommended,
                  const std::function<QString(FoundImageInfoView&)>& label) {
    // is_recomment picks the layout: with 1 the favourites read "7次" against "%1次", with 0 they
    // read "7" against "%1".
    const QVariantMap activity{{"activity_id", 1},  {"is_recomment", recommended ? 1 : 0},
                               {"name", "活动"},    {"short_title", "老街"},
                               {"view_count", 120}, {"fav_count", 7},
                               {"pic_count", 9},    {"index_pic_url", ""}};
    test.reply("/plaza/getActivityList", json({{"status", 10000},
                                               {"has_more", false},
                                               {"activity_list", QVariantList{with(activity, key, value)}}}));
    auto feed = test.show(ui::ViewController::create<FoundViewController>());
    // As in the goods list, the row is waited for before the cell is taken.
    EXPECT_TRUE(driver::waitFor([&] { return feed->tableView()->numberOfRowsInSection(0) == 1; }));
    auto* cell = qobject_cast<FoundActivityCell*>(
        feed->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? label(*cell->foundImageInfoView()) : QStringLiteral("no row");
}

// The activity detail with one goods item: `key` is the activity's own, or that item's product's
// where `inProduct` says so.
std::shared_ptr<FoundDetailViewController> activityDetail(Amounts& test, const QString& key,
                                                          const Sent& value, bool inProduct) {
    const QVariantMap activity{
        {"name", "周末去喝咖啡"}, {"view_count", 1203}, {"fav_count", 88}, {"index_pic_url", ""}};
    const QVariantMap product{{"name", "手冲咖啡"}, {"price", 9.9}, {"old_price", 19.9}, {"sale_count", 25}};
    // itype 1 with a nested product gives the detail a goods row below its head row.
    const QVariantMap item{{"itype", 1},
                           {"product_id", 1024},
                           {"index_pic_url", ""},
                           {"product", inProduct ? with(product, key, value) : product}};
    // `key` goes into the activity or the item's product, never both; the other map is sent as is.
    test.reply("/plaza/getActivityInfo",
               json({{"status", 10000},
                     {"activity", inProduct ? activity : with(activity, key, value)},
                     {"activity_item", QVariantList{item}}}));
    auto detail = ui::ViewController::create<FoundDetailViewController>();
    detail->setCurrentActivityId(QStringLiteral("4001"));
    test.show(detail);
    // Two rows are head (row 0) and goods item (row 1); both must be present before a cell is
    // read.
    EXPECT_TRUE(driver::waitFor([&] { return detail->tableView()->numberOfRowsInSection(0) == 2; }));
    driver::settle();
    return detail;
}

QString activityHead(Amounts& test, const QString& key, const Sent& value,
                     const std::function<QString(FoundImageDetailHeadView&)>& label) {
    // false puts the varied key into the activity itself, read from the head cell at row 0.
    auto detail = activityDetail(test, key, value, false);
    auto* cell = qobject_cast<FoundDetailHeadTableViewCell*>(
        detail->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? label(*cell->foundImageDetailHeadView()) : QStringLiteral("no head");
}

QString activityGoods(Amounts& test, const QString& key, const Sent& value,
                      const std::function<QString(FoundImageDetailContentView&)>& label) {
    // true puts the varied key into the goods item's product, shown in row 1.
    auto detail = activityDetail(test, key, value, true);
    const auto goodsRow = ui::IndexPath::forRowInSection(1, 0);
    // The goods row is scrolled to the top without animation and settled, so its cell exists
    // before it is asked for.
    detail->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(
        goodsRow, ui::TableViewScrollPosition::Top, false);
    driver::settle();
    auto* cell = qobject_cast<FoundImageDetailContentTableViewCell*>(
        detail->tableView()->cellForRowAtIndexPath(goodsRow));
    return cell ? label(*cell->foundImageDetailContentView()) : QStringLiteral("no item");
}

// The format wraps the value's text: GoodsListSnatched with 3 expects "3份", and ActivityGoodsPrice
// with 9.9 expects "￥9.9元/". orderList, orderDetail and walletRecord already take (Amounts&, const
// Sent&) and are used directly.
const Place kPlaces[] = {
    {"ConfirmationSnatchPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return confirmation(test, "price", value, [](auto& screen) {
             return screen.snatchInfoCellView()->snatchPriceLabel()->text();
         });
     }},
    {"ConfirmationAmountToPay", Kind::AmountToPay, "￥%1元",
     [](Amounts& test, const Sent& value) {
         // The same "price" key as the snatch price above, but checked against the AmountToPay
         // cases, where "9.90" stays "9.90" and 0.004 shows nothing.
         return confirmation(test, "price", value, [](auto& screen) {
             return screen.snatchPayInfoCellView()->needPayLabel()->text();
         });
     }},
    {"ConfirmationGoodsPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return confirmation(test, "old_price", value, [](auto& screen) {
             return screen.snatchInfoCellView()->goodsPriceLabel()->text();
         });
     }},
    {"GoodsListPrice", Kind::Price, "￥%1",
     [](Amounts& test, const Sent& value) {
         return goodsList(test, "price", value, [](auto& cell) { return cell.priceLabel()->text(); });
     }},
    {"GoodsListOldPrice", Kind::Price, "￥%1",
     [](Amounts& test, const Sent& value) {
         return goodsList(test, "old_price", value, [](auto& cell) { return cell.oldPriceLabel()->text(); });
     }},
    {"GoodsListSnatched", Kind::Count, "%1份",
     [](Amounts& test, const Sent& value) {
         return goodsList(test, "sale_count", value,
                          [](auto& cell) { return cell.alreadyGrantLabel()->text(); });
     }},
    {"GoodsListGivenOut", Kind::Count, "%1份",
     [](Amounts& test, const Sent& value) {
         return goodsList(test, "total_count", value, [](auto& cell) { return cell.grantLabel()->text(); });
     }},
    {"GoodsDetailPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return goodsDetail(test, "price", value,
                            [](auto& page) { return page.snatchView()->moneyLabel()->text(); });
     }},
    {"GoodsDetailOldPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return goodsDetail(test, "old_price", value,
                            [](auto& page) { return page.snatchView()->oldMoneyLabel()->text(); });
     }},
    {"GoodsDetailRemaining", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return goodsDetail(test, "remain_count", value,
                            [](auto& page) { return page.guaranteeView()->remainsLabel()->text(); });
     }},
    {"GoodsDetailSold", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return goodsDetail(test, "sale_count", value,
                            [](auto& page) { return page.guaranteeView()->soldLabel()->text(); });
     }},
    {"OrderListPrice", Kind::Price, "￥%1元", orderList},
    {"OrderDetailPrice", Kind::Price, "￥%1元", orderDetail},
    {"ReviewEditorPrice", Kind::Price, "%1元",
     [](Amounts& test, const Sent& value) {
         return reviewEditor(test, "price", value,
                             [](auto& profile) { return profile.moneyLabel()->text(); });
     }},
    {"ReviewEditorOldPrice", Kind::Price, "%1元",
     [](Amounts& test, const Sent& value) {
         return reviewEditor(test, "old_price", value,
                             [](auto& profile) { return profile.oldMoneyLabel()->text(); });
     }},
    {"WalletBalance", Kind::Cents, "%1元",
     [](Amounts& test, const Sent& value) {
         return wallet(test, "balance", value,
                       [](auto& screen) { return screen.remainCellView()->moneyLabel()->text(); });
     }},
    {"WalletGold", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return wallet(test, "gold", value,
                       [](auto& screen) { return screen.goldCellView()->moneyLabel()->text(); });
     }},
    {"WalletRecord", Kind::Cents, "-%1", walletRecord},
    {"WalletLevel", Kind::Count, "%1级",
     [](Amounts& test, const Sent& value) {
         // true sends the level inside "user_info" rather than "wallet_info".
         return wallet(
             test, "level", value, [](auto& screen) { return screen.profileView()->levelLabel()->text(); },
             true);
     }},
    {"HomeTilePrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return homeTile(test, "price", value, [](auto& tile) { return tile.moneyLabel()->text(); });
     }},
    {"HomeTileOldPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return homeTile(test, "old_price", value, [](auto& tile) { return tile.oldMoneyLabel()->text(); });
     }},
    {"MerchantGiftPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return merchantGift(test, "price", value, [](auto& cell) { return cell.moneyLabel()->text(); });
     }},
    {"MerchantGiftOldPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return merchantGift(test, "old_price", value,
                             [](auto& cell) { return cell.oldMoneyLabel()->text(); });
     }},
    {"DiscoveryViews", Kind::Count, "%1次",
     [](Amounts& test, const Sent& value) {
         return discovery(test, "view_count", value, false,
                          [](auto& block) { return block.viewCountLabel()->text(); });
     }},
    {"DiscoveryRecommendedFavourites", Kind::Count, "%1次",
     [](Amounts& test, const Sent& value) {
         return discovery(test, "fav_count", value, true,
                          [](auto& block) { return block.favCountLabel()->text(); });
     }},
    {"DiscoveryFavourites", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return discovery(test, "fav_count", value, false,
                          [](auto& block) { return block.favCountLabel()->text(); });
     }},
    {"DiscoveryPictures", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return discovery(test, "pic_count", value, false,
                          [](auto& block) { return block.picCountLabel()->text(); });
     }},
    {"ActivityViews", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return activityHead(test, "view_count", value,
                             [](auto& head) { return head.viewCountLabel()->text(); });
     }},
    {"ActivityFavourites", Kind::Count, "%1",
     [](Amounts& test, const Sent& value) {
         return activityHead(test, "fav_count", value,
                             [](auto& head) { return head.favCountLabel()->text(); });
     }},
    {"ActivityGoodsPrice", Kind::Price, "￥%1元/",
     [](Amounts& test, const Sent& value) {
         return activityGoods(test, "price", value,
                              [](auto& goods) { return goods.salePriceLabel()->text(); });
     }},
    {"ActivityGoodsOldPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return activityGoods(test, "old_price", value,
                              [](auto& goods) { return goods.saleOldPriceLabel()->text(); });
     }},
    {"ActivityGoodsSold", Kind::Count, "销售个数：%1",
     [](Amounts& test, const Sent& value) {
         return activityGoods(test, "sale_count", value,
                              [](auto& goods) { return goods.saleCountLabel()->text(); });
     }},
};

TEST_P(Amounts, ShowSaneValuesInTheirFormatAndNothingForTheRest) {
    const Place& place = GetParam();
    for (const ValueCase& value : valueCases(place.kind)) {
        SCOPED_TRACE(value.name);
        // For HomeTilePrice, the case "past two decimals" expects "￥12.35元", while "negative"
        // expects the empty string.
        const QString expected =
            value.shown.isEmpty() ? QString() : QString::fromUtf8(place.format).arg(value.shown);
        // Compared as std::string so gtest prints both texts readably on failure.
        EXPECT_EQ(place.shown(*this, value.sent).toStdString(), expected.toStdString());
    }
}

// Each instance is named after its place, so the names must stay unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryPlace, Amounts, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
