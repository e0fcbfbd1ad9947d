/*
 * Runs the ordering flow end to end against a running demo service, with no user signed in at the
 * start. The fixture points the app's settings at the service and opens the hot pot goods detail
 * page as the root of a new navigation stack. The helpers perform the snatch (tap, shake, next
 * step), fill the four receiver fields, wait for the payment pad, and read the balance and the
 * orders for kDemoUserId straight from the service's state. Each test drives the screens and then
 * checks both what they show and what the service recorded: signing in and paying, rapid taps with
 * a wrong password, paying an unpaid order from its detail, and a gift priced at zero.
 */
#include "account/new_login_view_controller.h"
#include "goods/snatch_detail_blocks.h"
#include "goods/snatch_detail_handshake_views.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/bill_detail_views.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/confirm_bill_views.h"
#include "orders/whole_bill_view_controller.h"
#include "orders/whole_bill_views.h"
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/demo/running_demo_service.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/qr_code_generator_view_controller.h"
#include "widgets/round_corner_button.h"

#include <QJsonObject>

namespace {

// All state reads use this user's id, and the tokens issued for it let tests sign in without going
// through the login screen.
constexpr qint64 kDemoUserId = 10086;
constexpr auto kHotPotId = "1001"; // 99 yuan, at 蜀香阁火锅（新街口店）
constexpr auto kCakeId = "1002";   // 49 yuan, at 甜心烘焙坊
constexpr auto kGiftId = "1021";   // given away at 0 yuan
// The first payment made through the pad sets this password; later payments in the same test must
// enter it again to succeed.
constexpr auto kPaymentPassword = "246810";

// The order road against the demo service: a goods detail page at the root of the stack, as the
// goods list would show it, and no user signed in.
class OrderRoad : public OrdersTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // An assertion here stops the test with the service's own error if the service failed to
        // start.
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        // Settings must point at the service before the first page is opened, because that page
        // fetches its product from the server.
        _service.pointSettingsHere();
        _root = openProduct(kHotPotId, true);
    }

    // The goods detail of the product, at the root of a new window's stack or pushed on it.
    ui::ViewControllerPtr openProduct(const char* productId, bool asRoot) {
        // The page's product id is set before it is shown, so its first fetch asks for the right
        // product.
        auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
        page->setProductId(QLatin1String(productId));
        // A root page replaces _navigation and _window with a new stack and window; any other page
        // is pushed onto the current stack without animation.
        if (asRoot) {
            _navigation = ui::ViewController::create<ui::NavigationController>(page);
            _window = driver::showWindow(_navigation);
        } else {
            _navigation->pushViewController(page, false);
        }
        // Callers receive a page whose product info has already loaded.
        EXPECT_TRUE(driver::waitFor([&] { return !page->productInfo().isEmpty(); }));
        driver::settle();
        return page;
    }

    // Snatches the product on the page on top and goes on to the confirmation.
    ConfirmBillViewController* snatch() {
        // Acts on whichever screen is on top, so after openProduct(…, false) it snatches the
        // product that was just pushed.
        auto* page = dynamic_cast<SnatchGoodsDetailViewController*>(topScreen());
        EXPECT_NE(page, nullptr);
        driver::tap(page->snatchView()->snatchButton());
        // Each wait is needed because the next control to use only exists once the previous view
        // is shown: the shake comes after the handshake view, and the next step button appears on
        // the success view.
        EXPECT_TRUE(driver::waitFor([&] { return page->isHandShakeViewShown(); }));
        driver::shake();
        EXPECT_TRUE(driver::waitFor([&] { return page->isHandShakeSuccessViewShown(); }));
        driver::settle();
        driver::tap(page->handShakeSuccessView()->nextStepButton());
        return waitForScreen<ConfirmBillViewController>();
    }

    // Types the name, address, phone and postcode; the name and postcode are later compared with
    // the stored order's "name" and "post".
    static void fillReceiver(ConfirmBillViewController* confirm) {
        driver::typeText(confirm->nameCellView()->textField(), "李小鱼");
        driver::typeText(confirm->addressCellView()->textField(), "南京市玄武区中山路18号");
        driver::typeText(confirm->phoneCellView()->textField(), "13800138000");
        driver::typeText(confirm->postCellView()->textField(), "210018");
    }

    // The pad appears asynchronously after the pay tap. On timeout this returns null, so callers
    // assert on the result.
    static PayPasswordView* waitForPad(PayPasswordHost& host) {
        EXPECT_TRUE(driver::waitFor([&] { return host.shownPayPasswordView() != nullptr; }));
        driver::settle();
        return host.shownPayPasswordView();
    }

    // The balance is held in cents, so a 99 yuan payment shows up as a drop of 9900.
    [[nodiscard]] qint64 balance() {
        return _service.service().state().accounts.byId(kDemoUserId)->balanceCents;
    }
    [[nodiscard]] qsizetype orderCount() {
        return _service.service().state().orders.ofUser(kDemoUserId).size();
    }
    [[nodiscard]] QJsonObject newestOrder() {
        // Takes the first of the user's orders, which the tests treat as the one just placed.
        return _service.service().state().orders.ofUser(kDemoUserId).first();
    }

    // The list's section of the order, or -1.
    static int sectionOf(WholeBillViewController* list, const QString& orderId) {
        const WholeBillList& orders = *list->wholeBillList();
        for (int section = 0; section < orders.numberOfSections(); ++section) {
            if (orders.sectionInfoAtIndex(section).value("orderid") == orderId) {
                return section;
            }
        }
        return -1;
    }

    // Constructed along with the fixture, before SetUp runs, so SetUp can already check started().
    demo::testing::RunningDemoService _service;
};

TEST_F(OrderRoad, SignInSnatchConfirmPayThenSeeTheOrderItsPickupCodeAndTheList) {
    // Signing in from the snatch button.
    auto* page = dynamic_cast<SnatchGoodsDetailViewController*>(topScreen());
    // With no one signed in, the snatch button leads to the login screen rather than to the
    // handshake.
    driver::tap(page->snatchView()->snatchButton());
    auto* login = waitForScreen<NewLoginViewController>();
    ASSERT_NE(login, nullptr);
    driver::typeText(login->mobileTextField(), QLatin1String(demo::testing::kDemoPhone));
    driver::typeText(login->passwordTextField(), QLatin1String(demo::testing::kDemoPassword));
    driver::tap(login->loginButton());
    // A successful login returns to the root goods page, where the snatch is repeated signed in.
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));
    driver::settle();

    // Snatch, confirm with the four fields, set the payment password with the first payment.
    const qint64 before = balance();
    ConfirmBillViewController* confirm = snatch();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->snatchCellView()->snatchLabel()->text(), "双人麻辣火锅套餐");
    fillReceiver(confirm);
    driver::saveScreenshot(_window.get(), "road-confirm");
    driver::tap(confirm->payButton());
    PayPasswordView* pad = waitForPad(confirm->payPasswordHost());
    ASSERT_NE(pad, nullptr);
    // This first payment shows the notice that the entered password becomes the default payment
    // password.
    EXPECT_EQ(pad->detailLabel()->text(), "您输入的支付密码将做为默认支付密码");
    enterPassword(pad, kPaymentPassword);
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _root.get(); }));
    // 99 yuan is 9900 cents, so the balance drops by exactly the hot pot price.
    EXPECT_EQ(balance(), before - 9900);
    const QJsonObject paid = newestOrder();
    // The paid order is stored with status 50006, along with the receiver fields typed on the
    // confirmation screen.
    EXPECT_EQ(paid.value("status").toInt(), 50006);
    EXPECT_EQ(paid.value("name").toString(), "李小鱼");
    EXPECT_EQ(paid.value("post").toString(), "210018");
    const QString orderId = paid.value("orderid").toString();
    const QString pickupCode = paid.value("captcha").toString();
    // The pickup code is taken from the service and checked on the detail page and in the QR code
    // below.
    ASSERT_FALSE(pickupCode.isEmpty());

    // The order list shows it under its shop; its detail shows the paid state and the pickup code.
    auto list = ui::ViewController::create<WholeBillViewController>();
    // The order list is pushed onto the same stack and fetches its data when shown; the wait
    // covers that fetch.
    _navigation->pushViewController(list, false);
    ASSERT_TRUE(driver::waitFor([&] { return list->wholeBillList().has_value(); }));
    driver::settle();
    const int section = sectionOf(list.get(), orderId);
    ASSERT_EQ(section, 0) << "the newest order comes first";
    auto* header =
        static_cast<WholeBillTableViewHeaderView*>(list->tableView()->headerViewForSection(section));
    EXPECT_EQ(header->nameLabel()->text(), "蜀香阁火锅（新街口店）");
    EXPECT_EQ(header->stateLabel()->text(), "等待自取");
    driver::saveScreenshot(_window.get(), "road-list");
    auto* cell = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, section));
    ASSERT_NE(cell, nullptr);
    driver::tap(cell);
    auto* detail = waitForScreen<BillDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return !detail->orderInfo().isEmpty(); }));
    driver::settle();
    // A paid order's detail has no button titled 付款.
    EXPECT_EQ(driver::findButton(detail->view(), "付款"), nullptr);
    // The detail shows the order id in upper case.
    EXPECT_EQ(detail->orderDetailView()->orderNumberView()->contentLabel()->text(), orderId.toUpper());
    EXPECT_EQ(detail->billDetailHeaderView()->contentLabel()->text(), "双人麻辣火锅套餐");
    EXPECT_EQ(detail->orderTakenContentView()->tokenLabel()->text(), "商品领取码: " + pickupCode);
    driver::saveScreenshot(_window.get(), "road-detail-paid");

    driver::tap(detail->orderTakenContentView()->checkTokenCodeButtonView()->orangeButton());
    auto* qr = waitForScreen<QRCodeGeneratorViewController>();
    ASSERT_NE(qr, nullptr);
    // The QR image is grabbed from its view and decoded, so the code is checked in the rendered
    // picture and not only in a label.
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(driver::grab(qr->QRCodeImageView())), pickupCode);
    driver::saveScreenshot(_window.get(), "road-qr");
}

TEST_F(OrderRoad, RapidTapsMakeOneOrderAndAWrongPasswordLeavesItUnpaidUntilTheRightOne) {
    // Signs in by writing a freshly issued token into the stored user info, skipping the login
    // screen.
    APIModel store;
    store.generateUserInfo();
    const QString token = _service.service().state().tokens.issue(kDemoUserId);
    store.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});

    // The first payment sets the password.
    ConfirmBillViewController* first = snatch();
    ASSERT_NE(first, nullptr);
    fillReceiver(first);
    driver::tap(first->payButton());
    enterPassword(waitForPad(first->payPasswordHost()), kPaymentPassword);
    EXPECT_EQ(takeAlertMessage(), "支付成功！");

    // The cake page is pushed after the first payment, so the balance and order count taken next
    // exclude that payment.
    openProduct(kCakeId, false);
    const qint64 before = balance();
    const qsizetype orders = orderCount();
    ConfirmBillViewController* confirm = snatch();
    ASSERT_NE(confirm, nullptr);
    fillReceiver(confirm);
    // Five quick taps on pay must still produce exactly one new order, checked right after the pad
    // appears.
    for (int i = 0; i < 5; ++i) {
        driver::tap(confirm->payButton());
    }
    PayPasswordView* pad = waitForPad(confirm->payPasswordHost());
    EXPECT_EQ(orderCount(), orders + 1);
    // Because a password is already set, the pad shows no first-payment notice.
    EXPECT_EQ(pad->detailLabel()->text(), "");
    enterPassword(pad, "000000");
    EXPECT_EQ(takeAlertMessage(), "支付密码错误");
    // A wrong password leaves the confirmation screen on top, keeps the order at status 50001 and
    // leaves the balance as it was.
    EXPECT_EQ(topScreen(), confirm);
    EXPECT_EQ(newestOrder().value("status").toInt(), 50001);
    EXPECT_EQ(balance(), before);

    // Paying again settles the same order: the count stays at one more than before, and 49 yuan
    // comes off as 4900 cents.
    driver::tap(confirm->payButton());
    enterPassword(waitForPad(confirm->payPasswordHost()), kPaymentPassword);
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    EXPECT_EQ(newestOrder().value("status").toInt(), 50006);
    EXPECT_EQ(balance(), before - 4900);
    EXPECT_EQ(orderCount(), orders + 1);
}

TEST_F(OrderRoad, AnUnpaidOrderIsPaidFromItsDetailAndTheListFollows) {
    APIModel store;
    store.generateUserInfo();
    store.saveUserInfoWithInfoDict(
        {{"accessToken", _service.service().state().tokens.issue(kDemoUserId)}, {"userIsLogin", true}});
    const qint64 before = balance();

    auto list = ui::ViewController::create<WholeBillViewController>();
    _navigation->pushViewController(list, false);
    ASSERT_TRUE(driver::waitFor([&] { return list->wholeBillList().has_value(); }));
    driver::settle();
    // The demo service's data is expected to hold this order for the user in the 等待付款 state.
    const int section = sectionOf(list.get(), "QL2026000101");
    ASSERT_GE(section, 0);
    EXPECT_EQ(list->wholeBillList()->sectionInfoAtIndex(section).value("status"), "等待付款");
    // Scrolls the row to the top so the table has a cell for it before the tap.
    list->tableView()->scrollToRowAtIndexPathAtScrollPositionAnimated(
        ui::IndexPath::forRowInSection(0, section), ui::TableViewScrollPosition::Top, false);
    driver::settle();
    driver::tap(list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, section)));
    auto* detail = waitForScreen<BillDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return !detail->orderInfo().isEmpty(); }));
    driver::settle();
    driver::saveScreenshot(_window.get(), "road-detail-unpaid");

    driver::tap(detail->payButtonView()->orangeButton());
    enterPassword(waitForPad(detail->payPasswordHost()), kPaymentPassword);
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // After payment the detail screen leaves and the list is on top again; 9900 cents come off the
    // balance.
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == list.get(); }));
    EXPECT_EQ(balance(), before - 9900);
    // The list's section updates to 等待自取 after the payment, so the test waits for it rather than
    // reading it once.
    ASSERT_TRUE(driver::waitFor([&] {
        return list->wholeBillList()->sectionInfoAtIndex(section).value("status") ==
               QStringLiteral("等待自取");
    }));
}

// A gift given away at ￥0 goes the road of any order: the amount to pay reads as the snatch price,
// "余额支付" goes on to the pad, the order is paid and gets its pickup code, and the wallet stays as
// it was, also as the Me tab's stored balance has it.
TEST_F(OrderRoad, AGiftGivenAwayIsPaidAtNothingAndTheBalanceStays) {
    APIModel store;
    store.generateUserInfo();
    // The stored user info holds the balance as the text "1288"; the last check requires it to be
    // unchanged after the zero-price payment.
    store.saveUserInfoWithInfoDict({{"accessToken", _service.service().state().tokens.issue(kDemoUserId)},
                                    {"userIsLogin", true},
                                    {"balance", "1288"}});
    openProduct(kGiftId, false);
    const qint64 before = balance();
    ConfirmBillViewController* confirm = snatch();
    ASSERT_NE(confirm, nullptr);
    // Both the snatch price and the amount to pay read ￥0元.
    EXPECT_EQ(confirm->snatchInfoCellView()->snatchPriceLabel()->text(), "￥0元");
    EXPECT_EQ(confirm->snatchPayInfoCellView()->needPayLabel()->text(), "￥0元");
    fillReceiver(confirm);
    driver::saveScreenshot(_window.get(), "road-gift-confirm");
    driver::tap(confirm->payButton());
    PayPasswordView* pad = waitForPad(confirm->payPasswordHost());
    ASSERT_NE(pad, nullptr);
    enterPassword(pad, kPaymentPassword);
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // Paying zero leaves the service balance exactly as it was, while the order still reaches
    // status 50006 with a pickup code.
    EXPECT_EQ(balance(), before);
    const QJsonObject paid = newestOrder();
    EXPECT_EQ(paid.value("subject").toString(), "桌游畅玩一天");
    EXPECT_EQ(paid.value("status").toInt(), 50006);
    EXPECT_FALSE(paid.value("captcha").toString().isEmpty());
    EXPECT_EQ(store.loadUserInfo()->value("balance"), "1288");
}

} // namespace
