#include "orders/bill_detail_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/my_wallet_views.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/tab_bar.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"

#include <functional>

namespace {

constexpr int kShopTab = 0;
constexpr int kMeTab = 1;

// Two tabs, as the app has them: one where the user pays, and "我的" with the signed-in user whose
// stored balance is ￥1288.
class StoredBalance : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        _store.saveUserInfoWithInfoDict({{"balance", "1288"}, {"userNickName", "小鲸鱼"}});
        _shop = ui::ViewController::create<ui::NavigationController>(
            ui::ViewController::create<ui::ViewController>());
        _me = ui::ViewController::create<MeViewController>();
        _tabs = ui::ViewController::create<ui::TabBarController>();
        _tabs->setViewControllers({_shop, ui::ViewController::create<ui::NavigationController>(_me)});
        _window = driver::showWindow(_tabs);
        switchTo(kMeTab);
        EXPECT_EQ(shownBalance(), "￥1288.00元");
        switchTo(kShopTab);
    }
    void TearDown() override {
        _window.reset();
        _tabs.reset();
        OrdersTest::TearDown();
    }

    // A tap on the tab's item in the tab bar.
    void switchTo(int tab) {
        ui::TabBar* bar = _tabs->tabBar();
        driver::tapAt(bar, bar->slotRect(tab).center());
        driver::settle();
    }
    [[nodiscard]] QString shownBalance() const { return _me->meInfoView()->meAccountRemainsLabel()->text(); }

public:
    // The roads that change the balance; each leaves the shop tab at its root.

    // Pushes the screen on the shop tab and waits until it is on top and laid out.
    template <class Screen> std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen) {
        _shop->pushViewController(screen, false);
        driver::settle();
        return screen;
    }

    void payOnTheConfirmation() {
        auto confirm = ui::ViewController::create<ConfirmBillViewController>();
        confirm->setTriggerInfoDict(
            {{"name", "双人套餐"}, {"price", 39}, {"old_price", 99}, {"product_id", 1001}, {"count", 1}});
        push(confirm);
        const QString receiver[] = {"李小鱼", "南京市玄武区中山路18号", "13800138000", "210018"};
        CargoReceiverEditorNormalCellView* rows[] = {confirm->nameCellView(), confirm->addressCellView(),
                                                     confirm->phoneCellView(), confirm->postCellView()};
        for (int i = 0; i < 4; ++i) {
            driver::typeText(rows[i]->textField(), receiver[i]);
        }
        driver::tap(confirm->payButton());
        payOnThePad(confirm->payPasswordHost());
    }

    void payOnTheOrderDetail() {
        auto detail = ui::ViewController::create<BillDetailViewController>();
        detail->setOrderId(QStringLiteral("ql1"));
        detail->setProductId(QStringLiteral("1001"));
        detail->setOrderStatus(50001);
        push(detail);
        EXPECT_TRUE(driver::waitFor([&] { return !detail->orderInfo().isEmpty(); }));
        driver::settle();
        driver::tap(detail->payButtonView()->orangeButton());
        payOnThePad(detail->payPasswordHost());
    }

    void payOnThePad(PayPasswordHost& host) {
        EXPECT_TRUE(driver::waitFor([&] { return host.shownPayPasswordView() != nullptr; }));
        driver::settle();
        enterPassword(host.shownPayPasswordView(), "246810");
        _alerts.append(takeAlertMessage());
    }

    void visitTheWallet() {
        auto wallet = push(ui::ViewController::create<MyWalletViewController>());
        EXPECT_TRUE(driver::waitFor([&] { return !wallet->profileView()->nameLabel()->text().isEmpty(); }));
        _shop->popViewController(false);
        driver::settle();
    }

protected:
    std::shared_ptr<ui::NavigationController> _shop;
    std::shared_ptr<MeViewController> _me;
    std::shared_ptr<ui::TabBarController> _tabs;
    QStringList _alerts;
};

// The Me tab shows the store's balance, which the login writes; a payment and the wallet's reply
// write it too, so the tab shows what the wallet holds when it next appears. A wallet reply without
// a balance, or with one that is no amount, a failed payment, or one the stored balance cannot have
// covered leaves the store as it was.
TEST_F(StoredBalance, TheMeTabShowsTheBalanceAfterAPaymentOrAWalletVisit) {
    constexpr auto kPaid = R"({"status":10000,"msg":"ok"})";
    const struct {
        const char* name;
        std::function<void(StoredBalance&)> road;
        QByteArray order;   // `order_info` of the order's creation or detail
        QByteArray payment; // the payment's reply
        QByteArray wallet;  // `wallet_info` of the wallet's reply
        const char* stored; // the store's balance afterwards
        const char* shown;  // what the Me tab then shows
    } roads[] = {
        {"confirmation",
         &StoredBalance::payOnTheConfirmation,
         R"({"orderid":"QL1","price":39})",
         kPaid,
         {},
         "1249",
         "￥1249.00元"},
        {"confirmation with cents",
         &StoredBalance::payOnTheConfirmation,
         R"({"orderid":"QL1","price":"9.90"})",
         kPaid,
         {},
         "1278.1",
         "￥1278.10元"},
        {"order detail",
         &StoredBalance::payOnTheOrderDetail,
         R"({"orderid":"ql1","price":39})",
         kPaid,
         {},
         "1249",
         "￥1249.00元"},
        {"failed payment",
         &StoredBalance::payOnTheOrderDetail,
         R"({"orderid":"ql1","price":39})",
         R"({"status":10031,"msg":"支付密码错误"})",
         {},
         "1288",
         "￥1288.00元"},
        {"more than stored",
         &StoredBalance::payOnTheOrderDetail,
         R"({"orderid":"ql1","price":1300})",
         kPaid,
         {},
         "1288",
         "￥1288.00元"},
        {"wallet",
         &StoredBalance::visitTheWallet,
         {},
         {},
         R"({"balance":124900,"gold":5})",
         "1249",
         "￥1249.00元"},
        {"wallet in cents", &StoredBalance::visitTheWallet, {}, {}, R"({"balance":5})", "0.05", "￥0.05元"},
        {"wallet without a balance",
         &StoredBalance::visitTheWallet,
         {},
         {},
         R"({"gold":5})",
         "1288",
         "￥1288.00元"},
        {"wallet without its info", &StoredBalance::visitTheWallet, {}, {}, {}, "1288", "￥1288.00元"},
        {"wallet with a balance that is no number",
         &StoredBalance::visitTheWallet,
         {},
         {},
         R"({"balance":"12元"})",
         "1288",
         "￥1288.00元"},
        {"wallet with an empty balance",
         &StoredBalance::visitTheWallet,
         {},
         {},
         R"({"balance":null})",
         "1288",
         "￥1288.00元"},
        {"wallet with a wrong balance",
         &StoredBalance::visitTheWallet,
         {},
         {},
         R"({"balance":-100})",
         "1288",
         "￥1288.00元"},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        const auto object = [](const QByteArray& json) { return json.isEmpty() ? QByteArray("{}") : json; };
        _store.saveUserInfoWithInfoDict({{"balance", "1288"}});
        reply("/order/createTriggerOrder",
              R"({"status":10000,"is_setpay":true,"order_info":)" + object(r.order) + "}");
        reply("/order/getCaptchaDetail",
              R"({"status":10000,"product_info":{"name":"双人套餐"},"order_info":)" + object(r.order) + "}");
        reply("/order/payOrder", object(r.payment));
        reply("/wallet/getMyWallet",
              R"({"status":10000,"user_info":{"name":"小鲸鱼","level":3})" +
                  (r.wallet.isEmpty() ? QByteArray() : R"(,"wallet_info":)" + r.wallet) + "}");
        r.road(*this);
        _shop->popToRootViewController(false);
        switchTo(kMeTab);
        EXPECT_EQ(_store.loadUserInfo()->value("balance").toString(), r.stored);
        EXPECT_EQ(shownBalance(), QString::fromUtf8(r.shown));
        switchTo(kShopTab);
    }
    EXPECT_EQ(_alerts, QStringList({"支付成功！", "支付成功！", "支付成功！", "支付密码错误", "支付成功！"}));
}

} // namespace
