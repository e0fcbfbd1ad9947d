/*
 * End-to-end runs of the cart screen against a running demo service, pushed onto a plain root
 * screen with nobody signed in. openCart() pushes a new cart and waits for its progress overlay to
 * go. storeToken() signs in by writing a service-issued token to the store. Tests check the cart's
 * sections, headers and cells for the signed-out, signed-in, empty and expired cases.
 */
#include "account/new_login_view_controller.h"
#include "orders/shopping_car_view_controller.h"
#include "orders/shopping_car_views.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/lists/quantity_stepper.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/demo/running_demo_service.h"
#include "widgets/check_box.h"
#include "widgets/delete_line_label.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

namespace {

// The cart against the demo service, from a plain screen at the root of the stack with nobody
// signed in.
class ShoppingCarRoad : public SignInTest {
protected:
    // Derives from SignInTest rather than OrdersTest, so no user is stored at the start.
    void SetUp() override {
        SignInTest::SetUp();
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        show(ui::ViewController::create<ui::ViewController>());
        _navigation->popToRootViewController(false);
        driver::settle();
    }

    std::shared_ptr<ShoppingCarViewController> openCart() {
        auto cart = ui::ViewController::create<ShoppingCarViewController>();
        _navigation->pushViewController(cart, false);
        driver::settle();
        // An EXPECT, not an ASSERT, so the cart is returned even if the overlay stays.
        EXPECT_TRUE(
            driver::waitFor([&] { return ui::ProgressOverlay::overlaysForView(cart->view()).isEmpty(); }));
        driver::settle();
        return cart;
    }

    void storeToken(const QString& token) {
        _store.generateUserInfo();
        _store.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});
    }

    // The row is scrolled into view first, since the table only has views for what is on screen.
    static ShoppingCarTableViewCell* cellAt(ShoppingCarViewController* cart, int section, int row) {
        const auto indexPath = ui::IndexPath::forRowInSection(row, section);
        cart->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(
            indexPath, ui::TableViewScrollPosition::None, false);
        driver::settle();
        return static_cast<ShoppingCarTableViewCell*>(cart->tableView()->cellForRowAtIndexPath(indexPath));
    }

    demo::testing::RunningDemoService _service;
};

TEST_F(ShoppingCarRoad, SignedInTheCartShowsTheDemoUsersGoodsByShop) {
    // Signed out, the cart asks nothing and stays empty.
    auto signedOut = openCart();
    // While signed out, the cart has no sections and raises no alert.
    EXPECT_EQ(signedOut->tableView()->numberOfSections(), 0);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    _navigation->popViewController(false);

    auto login = ui::ViewController::create<NewLoginViewController>();
    _navigation->pushViewController(login, false);
    driver::settle();
    driver::typeText(login->mobileTextField(), QLatin1String(demo::testing::kDemoPhone));
    driver::typeText(login->passwordTextField(), QLatin1String(demo::testing::kDemoPassword));
    driver::tap(login->loginButton());
    // A successful login returns to the plain root screen.
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));

    auto cart = openCart();
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    ui::TableView* table = cart->tableView();
    ASSERT_EQ(table->numberOfSections(), 4);
    const struct {
        const char* shop;
        QStringList goods;
    } shops[] = {{"数码小铺", {"20W快充充电头", "便携榨汁杯"}},
                 {"甜心烘焙坊", {"黑森林慕斯蛋糕 6寸", "法式美甲单色"}},
                 {"慢时光咖啡", {"手冲单品咖啡两杯"}},
                 {"洁家家政", {"羽绒服精洗一件", "日常保洁3小时"}}};
    for (int section = 0; section < 4; ++section) {
        SCOPED_TRACE(shops[section].shop);
        // A header has its view while it is on screen.
        table->scrollRectToVisibleAnimated(table->rectForHeaderInSection(section), false);
        auto* header = static_cast<ShoppingCarTableHeaderCell*>(table->headerViewForSection(section));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->titleLabel()->text(), shops[section].shop);
        ASSERT_EQ(table->numberOfRowsInSection(section), shops[section].goods.size());
        for (int row = 0; row < shops[section].goods.size(); ++row) {
            ShoppingCarTableViewCell* item = cellAt(cart.get(), section, row);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->titleLabel()->text(), shops[section].goods[row]);
            EXPECT_TRUE(item->moneyLabel()->text().startsWith("￥"));
            EXPECT_TRUE(item->oldMoneyLabel()->text().endsWith("元"));
        }
    }

    // The first item's picture comes from the service in place of the placeholder.
    ShoppingCarTableViewCell* first = cellAt(cart.get(), 0, 0);
    const QImage placeholder = ui::imageNamed("ShoppingImagePlaceholder").toImage();
    // The picture loads from the service after the cell shows, so the test waits for it to differ
    // from the placeholder image.
    EXPECT_TRUE(
        driver::waitFor([&] { return first->shoppingImageView()->image().toImage() != placeholder; }));
    EXPECT_EQ(first->moneyLabel()->text(), "￥9.9元");
    EXPECT_EQ(first->oldMoneyLabel()->text(), "￥59元");

    // The check box and stepper change only this cell's display: it becomes selected with a count
    // of 1.
    driver::tap(first->checkBox());
    driver::tap(first->quantityStepper()->incrementButton());
    EXPECT_TRUE(first->checkBox()->isSelected());
    EXPECT_EQ(first->quantityStepper()->countLabel()->text(), "1");
    driver::settle();
    driver::saveScreenshot(_window.get(), "road-shopping-cart");
}

TEST_F(ShoppingCarRoad, AnAccountWithoutACartSeesNoShopsAndAnExpiredSignInIsRefused) {
    demo::ServiceState& state = _service.service().state();
    const demo::Account& fresh =
        state.accounts.create("13912345678", "新用户", demo::PasswordHash::make("secret-1"));
    // A freshly created account has no cart, so the cart opens with no sections and no alert.
    storeToken(state.tokens.issue(fresh.id));
    auto empty = openCart();
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
    _navigation->popViewController(false);

    // A token for the demo account, aged 3600 seconds on the service clock, is refused with the
    // expired message and leaves the cart empty.
    storeToken(state.tokens.issue(10086));
    _service.advanceClock(3600);
    auto refused = openCart();
    EXPECT_EQ(takeAlertMessage(), "登录已过期，请重新登录");
    EXPECT_EQ(refused->tableView()->numberOfSections(), 0);
}

} // namespace
