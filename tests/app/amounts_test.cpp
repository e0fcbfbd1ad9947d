// Every place that shows a price, an amount of money or a count the service sends, with the
// values a service may send: ordinary ones as the screens' formats write them, and values that
// cannot be a price or a count (negative, past any sane size, not a number) as the empty text,
// never with a sign or a unit of their own.

#include "goods/snatch_detail_blocks.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_table_view_cells.h"
#include "goods/snatch_goods_view_controller.h"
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

enum class Kind { Price, Cents, Count };

// What each kind shows for a value: the text that fills the place's format, or empty for a value
// the place shows as nothing at all.
struct ValueCase {
    const char* name;
    Sent sent;
    QString shown;
};

const QList<ValueCase>& valueCases(Kind kind) {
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
                                         {"past the largest", 100'000'000.5, ""},
                                         {"not a number", "abc", ""},
                                         {"missing", std::nullopt, ""}};
    static const QList<ValueCase> cents{{"ordinary", 123456, "1234.56"},
                                        {"cents", 5, "0.05"},
                                        {"none", 0, "0.00"},
                                        {"negative", -1, ""},
                                        {"huge", 1e308, ""},
                                        {"not a number", "abc", ""},
                                        {"missing", std::nullopt, "0.00"}};
    static const QList<ValueCase> counts{
        {"some", 3, "3"},      {"none", 0, "0"},    {"text", "12", "12"},      {"negative", -1, ""},
        {"fraction", 2.5, ""}, {"huge", 1e308, ""}, {"not a number", "x", ""}, {"missing", std::nullopt, ""}};
    switch (kind) {
    case Kind::Price:
        return prices;
    case Kind::Cents:
        return cents;
    case Kind::Count:
        break;
    }
    return counts;
}

// The map with `key` set to the value, or without it.
QVariantMap with(QVariantMap map, const QString& key, const Sent& value) {
    if (value) {
        map.insert(key, *value);
    } else {
        map.remove(key);
    }
    return map;
}

QByteArray json(const QVariantMap& reply) {
    return QJsonDocument::fromVariant(reply).toJson(QJsonDocument::Compact);
}

class Amounts;

// One place: where it shows, the kind of value it shows and its format around the value's text.
struct Place {
    const char* name;
    Kind kind;
    const char* format;
    std::function<QString(Amounts& test, const Sent& value)> shown;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.name;
}

class Amounts : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        _signIn.emplace(_server.origin());
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[]})");
        reply("/city/getSubCityList", R"({"status":10000,"msg":"ok","all_city":[]})");
    }
    void TearDown() override {
        close();
        _signIn.reset();
    }

public:
    void reply(const QString& endpoint, const QByteArray& body) {
        _server.setJsonReply(QStringLiteral("/custom/v1") + endpoint, body);
    }

    // Shows the screen and waits until what it asked for as it opened has been answered.
    template <class Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen) {
        close();
        const qsizetype before = _server.requests().size();
        _navigation = ui::ViewController::create<ui::NavigationController>(screen);
        _window = driver::showWindow(_navigation);
        EXPECT_TRUE(driver::waitFor(
            [&] { return _server.requests().size() > before && net::requestsInFlight() == 0; }));
        driver::settle();
        return screen;
    }

private:
    void close() {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        _window.reset();
        _navigation.reset();
    }

    teststub::StubServer _server;
    std::optional<StubSignIn> _signIn;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

// The confirmation shows its hand-over without asking the service.
QString confirmation(Amounts&, const QString& key, const Sent& value,
                     const std::function<QString(ConfirmBillViewController&)>& label) {
    auto confirm = ui::ViewController::create<ConfirmBillViewController>();
    confirm->setTriggerInfoDict(
        with({{"status", 10000}, {"name", "充电头"}, {"price", 9.9}, {"old_price", 20}}, key, value));
    auto navigation = ui::ViewController::create<ui::NavigationController>(confirm);
    const auto window = driver::showWindow(navigation);
    return label(*confirm);
}

QString goodsList(Amounts& test, const QString& key, const Sent& value,
                  const std::function<QString(SnatchGoodsRunningTableViewCell&)>& label) {
    const QVariantMap product{{"product_id", 1}, {"name", "充电头"},  {"price", 9.9},    {"old_price", 20},
                              {"sale_count", 3}, {"total_count", 10}, {"rush_time", 1e9}};
    test.reply("/product/getProductList", json({{"status", 10000},
                                                {"has_more", false},
                                                {"product_list", QVariantList{with(product, key, value)}}}));
    auto list = test.show(ui::ViewController::create<SnatchGoodsViewController>());
    EXPECT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 1; }));
    auto* cell = dynamic_cast<SnatchGoodsRunningTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? label(*cell) : QStringLiteral("no row");
}

QString goodsDetail(Amounts& test, const QString& key, const Sent& value,
                    const std::function<QString(SnatchGoodsDetailViewController&)>& label) {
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
    const QVariantMap item{{"pname", "双人套餐"},
                           {"orderid", "QL1"},
                           {"product_id", 1001},
                           {"product", with({{"old_price", 228}}, QStringLiteral("price"), value)}};
    const QVariantMap order{{"orderid", "QL1"}, {"status", 50002}, {"detail", QVariantList{item}}};
    test.reply("/order/getAllOrder", json({{"status", 10000}, {"all_order", QVariantList{order}}}));
    auto list = test.show(ui::ViewController::create<WholeBillViewController>());
    auto* cell = static_cast<WholeBillTableViewCell*>(
        list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? cell->wholeBillTableContentView()->moneyLabel()->text() : QStringLiteral("no row");
}

QString orderDetail(Amounts& test, const Sent& value) {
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

QString wallet(Amounts& test, const QString& key, const Sent& value,
               const std::function<QString(MyWalletViewController&)>& label) {
    test.reply("/wallet/getMyWallet",
               json({{"status", 10000},
                     {"user_info", QVariantMap{{"name", "甲"}}},
                     {"wallet_info", with({{"balance", 100}, {"gold", 1}}, key, value)}}));
    return label(*test.show(ui::ViewController::create<MyWalletViewController>()));
}

QString walletRecord(Amounts& test, const Sent& value) {
    const QVariantMap record =
        with({{"pay_type", 1}, {"created_at", 1e9}}, QStringLiteral("order_price"), value);
    test.reply("/wallet/getWalletDetail", json({{"status", 10000}, {"wallet_datail", QVariantList{record}}}));
    auto records = test.show(ui::ViewController::create<MyWalletDealRecordViewController>());
    auto* cell = static_cast<MyWalletDealRecordTableViewCell*>(
        records->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    return cell ? cell->moneyLabel()->text() : QStringLiteral("no row");
}

const Place kPlaces[] = {
    {"ConfirmationSnatchPrice", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
         return confirmation(test, "price", value, [](auto& screen) {
             return screen.snatchInfoCellView()->snatchPriceLabel()->text();
         });
     }},
    {"ConfirmationAmountToPay", Kind::Price, "￥%1元",
     [](Amounts& test, const Sent& value) {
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
};

TEST_P(Amounts, ShowSaneValuesInTheirFormatAndNothingForTheRest) {
    const Place& place = GetParam();
    for (const ValueCase& value : valueCases(place.kind)) {
        SCOPED_TRACE(value.name);
        const QString expected =
            value.shown.isEmpty() ? QString() : QString::fromUtf8(place.format).arg(value.shown);
        EXPECT_EQ(place.shown(*this, value.sent).toStdString(), expected.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, Amounts, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
