/*
 * Unit tests of the cart screen against the sign-in fixture's stub server, with a signed-in user
 * stored. open() stubs the cart reply and shows a new cart. It then waits until the request is
 * made and the progress overlay is gone. The tests read sections, headers and cells straight from
 * the table. They cover layout, local taps on check boxes and steppers, failure replies, and the
 * case with no user store.
 */
#include "orders/shopping_car_view_controller.h"
#include "orders/shopping_car_views.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/lists/quantity_stepper.h"
#include "service/service_reply.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/check_box.h"
#include "widgets/delete_line_label.h"

namespace {

// Three shops: the first with two goods, the second with an empty goods list, and the third with
// one good and no picture URL. Prices come both as numbers and as strings (39 and "129", "19" and
// 76). The first good carries a count of 2, yet the stepper still shows 0.
constexpr auto kThreeShops = R"({"status":10000,"msg":"ok","shopping_cart":[
  {"shop_name":"数码小铺","buid":2008,"p_list":[
     {"index_pic_url":"http://127.0.0.1:1/a.png","pname":"20W快充充电头","price":9.9,"old_price":59,"count":2},
     {"index_pic_url":"http://127.0.0.1:1/b.png","pname":"便携榨汁杯 大容量 无线充电 随行杯","price":39,"old_price":"129"}]},
  {"shop_name":"甜心烘焙坊","p_list":[]},
  {"shop_name":"慢时光咖啡","p_list":[{"pname":"手冲单品咖啡两杯","price":"19","old_price":76}]}
]})";

class ShoppingCar : public OrdersTest {
protected:
    // this-> is needed because the parameter named reply hides the fixture's reply() method.
    std::shared_ptr<ShoppingCarViewController> open(const QByteArray& reply = kThreeShops) {
        this->reply("/order/getShoppingCart", reply);
        auto cart = ui::ViewController::create<ShoppingCarViewController>();
        show(cart);
        EXPECT_TRUE(
            driver::waitFor([&] { return !_server.requestsTo(path("/order/getShoppingCart")).isEmpty(); }));
        EXPECT_TRUE(
            driver::waitFor([&] { return ui::ProgressOverlay::overlaysForView(cart->view()).isEmpty(); }));
        driver::settle();
        return cart;
    }
    // Unlike the end-to-end helper, this does not scroll first; callers assert the result is not
    // null.
    static ShoppingCarTableViewCell* cell(ShoppingCarViewController* cart, int section, int row) {
        return static_cast<ShoppingCarTableViewCell*>(
            cart->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, section)));
    }
    static ShoppingCarTableHeaderCell* header(ShoppingCarViewController* cart, int section) {
        return static_cast<ShoppingCarTableHeaderCell*>(cart->tableView()->headerViewForSection(section));
    }
};

TEST_F(ShoppingCar, ShowsTheCartOneSectionPerShopWithItsGoods) {
    auto cart = open();
    // The cart is fetched with a POST carrying the stored token as access_token.
    EXPECT_EQ(_server.lastRequest().method, "POST");
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    EXPECT_EQ(cart->navigationItem()->title(), "购物车");

    ui::TableView* table = cart->tableView();
    // The empty shop still gets a section and a 30-point header, with zero rows.
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 0);
    EXPECT_EQ(table->numberOfRowsInSection(2), 1);
    const char* shops[] = {"数码小铺", "甜心烘焙坊", "慢时光咖啡"};
    for (int section = 0; section < 3; ++section) {
        ASSERT_NE(header(cart.get(), section), nullptr);
        EXPECT_EQ(header(cart.get(), section)->titleLabel()->text(), shops[section]);
        EXPECT_EQ(table->rectForHeaderInSection(section).height(), 30);
    }
    // The empty shop's header is followed at once by the next shop's.
    EXPECT_EQ(table->rectForHeaderInSection(2).top(), table->rectForHeaderInSection(1).bottom());

    const struct {
        int section;
        int row;
        const char* name;
        const char* price;
        const char* oldPrice;
    } rows[] = {{0, 0, "20W快充充电头", "￥9.9元", "￥59元"},
                {0, 1, "便携榨汁杯 大容量 无线充电 随行杯", "￥39元", "￥129元"},
                {2, 0, "手冲单品咖啡两杯", "￥19元", "￥76元"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        ShoppingCarTableViewCell* item = cell(cart.get(), r.section, r.row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->titleLabel()->text(), r.name);
        EXPECT_EQ(item->moneyLabel()->text(), r.price);
        EXPECT_EQ(item->oldMoneyLabel()->text(), r.oldPrice);
        // The old price is shown struck through.
        EXPECT_TRUE(item->oldMoneyLabel()->isWithDeleteLine());
        EXPECT_EQ(item->quantityStepper()->countLabel()->text(), "0");
        EXPECT_FALSE(item->checkBox()->isSelected());
        EXPECT_FALSE(item->shoppingImageView()->image().isNull()); // the placeholder while loading
        EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(r.row, r.section)).height(),
                  100);
    }

    // Picture beside the check box, both centred in the row's content; the price on the picture's
    // bottom line and the stepper just above it at the trailing end.
    ShoppingCarTableViewCell* first = cell(cart.get(), 0, 0);
    // The content view's vertical centre; the check box (20 high) and the picture (80 high) sit 10
    // and 40 above it.
    const double middle = first->contentView()->bounds().center().y();
    EXPECT_EQ(first->checkBox()->frame(), QRectF(8, middle - 10, 20, 20));
    const QRectF picture = first->shoppingImageView()->frame();
    // x = 8 + 20 + 8 = 36. The title then starts at 36 + 80 + 8 = 124 and ends 8 from the
    // 320-point right edge.
    EXPECT_EQ(picture, QRectF(36, middle - 40, 80, 80));
    EXPECT_EQ(first->titleLabel()->frame().topLeft(), QPointF(124, picture.top()));
    EXPECT_EQ(first->titleLabel()->frame().right(), 320 - 8);
    EXPECT_EQ(first->moneyLabel()->frame().bottom(), picture.bottom());
    EXPECT_EQ(first->oldMoneyLabel()->frame().left(), first->moneyLabel()->frame().right() + 4);
    EXPECT_EQ(first->oldMoneyLabel()->frame().bottom(), picture.bottom());
    // The stepper is 70 × 20 at x = 320 − 8 − 70 = 242, with its bottom 4 above the picture's
    // bottom.
    EXPECT_EQ(first->quantityStepper()->frame(), QRectF(320 - 8 - 70, picture.bottom() - 4 - 20, 70, 20));
    driver::saveScreenshot(_window.get(), "shopping-cart");
}

TEST_F(ShoppingCar, CheckBoxesAndSteppersChangeOnlyTheirOwnDisplay) {
    auto cart = open();
    ShoppingCarTableViewCell* first = cell(cart.get(), 0, 0);
    ShoppingCarTableViewCell* second = cell(cart.get(), 0, 1);
    ShoppingCarTableHeaderCell* shop = header(cart.get(), 0);
    const QVariantList cartBefore = cart->shoppingCartArray();

    driver::tap(first->checkBox());
    // The shop's check box toggles on its own: it does not select the shop's other goods, and
    // turning it off leaves the first good selected.
    driver::tap(shop->checkBox());
    EXPECT_TRUE(first->checkBox()->isSelected());
    EXPECT_TRUE(shop->checkBox()->isSelected());
    EXPECT_FALSE(second->checkBox()->isSelected());
    EXPECT_FALSE(header(cart.get(), 2)->checkBox()->isSelected());
    driver::tap(shop->checkBox());
    EXPECT_FALSE(shop->checkBox()->isSelected());
    EXPECT_TRUE(first->checkBox()->isSelected());

    ui::QuantityStepper* stepper = first->quantityStepper();
    // The stepper stops at 0, so a decrement there leaves "0"; three increments and one decrement
    // then give 2.
    driver::tap(stepper->decrementButton()); // at 0 already
    EXPECT_EQ(stepper->countLabel()->text(), "0");
    for (int i = 0; i < 3; ++i) {
        driver::tap(stepper->incrementButton());
    }
    driver::tap(stepper->decrementButton());
    EXPECT_EQ(stepper->countLabel()->text(), "2");
    EXPECT_EQ(second->quantityStepper()->countLabel()->text(), "0");

    // The checkout button and a row tap do nothing either.
    ASSERT_EQ(_navigation->navigationBar()->rightItemViews().size(), 1);
    driver::tap(_navigation->navigationBar()->rightItemViews().front());
    driver::tap(second->titleLabel());
    driver::settle();
    EXPECT_FALSE(cart->tableView()->indexPathForSelectedRow().has_value());
    EXPECT_EQ(topScreen(), cart.get());
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    // Only the one cart request was made, so neither checkout nor the row tap reached the server,
    // and the cart data is unchanged.
    EXPECT_EQ(_server.requests().size(), 1);
    EXPECT_EQ(cart->shoppingCartArray(), cartBefore);
    driver::saveScreenshot(_window.get(), "shopping-cart-ticked");
}

TEST_F(ShoppingCar, AnEmptyCartShowsNoSectionsAndAFailureShowsItsMessageOverAnEmptyTable) {
    const struct {
        const char* name;
        teststub::StubReply reply;
        const char* alert; // nullptr: none
    } cases[] = {
        {"empty", teststub::StubReply::json(R"({"status":10000,"msg":"ok","shopping_cart":[]})"), nullptr},
        {"no cart key", teststub::StubReply::json(R"({"status":10000,"msg":"ok"})"), nullptr},
        {"refused", teststub::StubReply::json(R"({"status":10002,"msg":"登录已过期，请重新登录"})"),
         "登录已过期，请重新登录"},
        {"not json", teststub::StubReply::json("<html>"), ServiceReply::kUnavailableMessage},
    };
    // Each case shows a new cart. With an alert, takeAlertMessage reads the message; without one,
    // the test waits for the overlay to go before checking that no alert is up. Either way, the
    // overlay ends up gone and the table has no sections.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _server.setReply(path("/order/getShoppingCart"), c.reply);
        auto cart = ui::ViewController::create<ShoppingCarViewController>();
        show(cart);
        if (c.alert) {
            EXPECT_EQ(takeAlertMessage(), c.alert);
        } else {
            ASSERT_TRUE(driver::waitFor(
                [&] { return ui::ProgressOverlay::overlaysForView(cart->view()).isEmpty(); }));
            driver::settle();
            EXPECT_EQ(driver::visibleAlert(), nullptr);
        }
        EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(cart->view()).isEmpty());
        EXPECT_EQ(cart->tableView()->numberOfSections(), 0);
    }
}

TEST_F(ShoppingCar, WithoutAUserInfoStoreNothingIsRequested) {
    removeStore();
    auto cart = ui::ViewController::create<ShoppingCarViewController>();
    show(cart);
    // A short fixed wait, since without a store there is no request to wait for.
    QTest::qWait(200);
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(cart->view()).isEmpty());
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_EQ(cart->tableView()->numberOfSections(), 0);
    // The tab bar item is set up even though nothing is loaded: title, tag 1 and an image.
    EXPECT_EQ(cart->tabBarItem()->title(), "购物");
    EXPECT_EQ(cart->tabBarItem()->tag(), 1);
    EXPECT_FALSE(cart->tabBarItem()->image().isNull());
}

} // namespace
