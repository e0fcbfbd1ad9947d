/*
 * End-to-end runs of the Me tab against a running demo service, starting signed out inside a
 * navigation controller. Tests either sign in through the login screen or store a token the
 * service issued for the demo account. They then open screens from Me's menu rows with openRow()
 * and wait for each list to load before reading its cells. Results are checked both on screen and
 * in the service's own state, such as the account balance and the stored wallet records. Screens
 * are popped back to Me between steps, and the gift screen's clock is reset in TearDown.
 */
#include "account/my_account_cell_views.h"
#include "account/my_account_view_controller.h"
#include "account/new_login_view_controller.h"
#include "orders/bill_detail_view_controller.h"
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/cargo_receiver_editor_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "orders/cargo_receiver_views.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_gift_views.h"
#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/my_wallet_views.h"
#include "orders/orders_format.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_bar.h"
#include "tests/orders/me_menu_rows.h"
#include "tests/orders/orders_fixture.h"
#include "tests/support/demo/running_demo_service.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/input_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_check_box.h"
#include "widgets/round_corner_button.h"

#include <QDateTime>

namespace {

// The demo service account these tests sign in as, issue tokens for and read back.
constexpr qint64 kDemoUserId = 10086;

// The Me tab against the demo service, nobody signed in.
class PersonalCentre : public OrdersTest {
protected:
    void SetUp() override {
        OrdersTest::SetUp();
        // OrdersTest stores a signed-in user; removing the store here starts every test signed
        // out.
        removeStore();
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        // Done before the Me screen is created, so its requests go to this service.
        _service.pointSettingsHere();
        _me = ui::ViewController::create<MeViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_me);
        _root = _me;
        _window = driver::showWindow(_navigation);
        driver::settle();
    }
    void TearDown() override {
        // An empty clock puts the gift screen back on real time after a test has shifted it.
        MyGiftViewController::setClock({});
        OrdersTest::TearDown();
    }

    MeTableViewCell* menuRow(const char* title) { return meMenuRow(_me.get(), title); }
    // Returns null, which callers check, when no screen of that type comes up.
    template <class Screen> Screen* openRow(const char* title) {
        driver::tap(menuRow(title));
        return waitForScreen<Screen>();
    }
    void backToMe() {
        _navigation->popToRootViewController(false);
        driver::settle();
    }
    // Dereferences the lookup, so an account with kDemoUserId must exist in the service state.
    [[nodiscard]] const demo::Account& account() {
        return *_service.service().state().accounts.byId(kDemoUserId);
    }

    // Section 0 only, and the cell is cast without a type check.
    template <class Cell> static Cell* cellAt(ui::TableView* table, int row) {
        return static_cast<Cell*>(table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<MeViewController> _me;
};

// A row signed out leads to the login; signed in, the wallet shows the account, a gift paid from the
// balance lowers it, and the records list that payment first.
TEST_F(PersonalCentre, SignInPayAGiftThenTheWalletAndItsRecordsShowThePayment) {
    // While signed out, the wallet row opens the login screen instead of the wallet.
    auto* login = openRow<NewLoginViewController>("我的钱包");
    ASSERT_NE(login, nullptr);
    driver::typeText(login->mobileTextField(), QLatin1String(demo::testing::kDemoPhone));
    driver::typeText(login->passwordTextField(), QLatin1String(demo::testing::kDemoPassword));
    driver::tap(login->loginButton());
    // A successful login pops back to Me.
    ASSERT_TRUE(driver::waitFor([&] { return topScreen() == _me.get(); }));
    driver::settle();
    ASSERT_NE(_me->meInfoView()->superview(), nullptr);
    EXPECT_EQ(_me->meInfoView()->meAccountRemainsLabel()->text(), "￥1288.00元");
    driver::saveScreenshot(_window.get(), "me-tab-demo-signed-in");

    auto* wallet = openRow<MyWalletViewController>("我的钱包");
    ASSERT_NE(wallet, nullptr);
    // The wallet fills its labels after a reply arrives, so the test waits for the balance text
    // first.
    ASSERT_TRUE(driver::waitFor([&] { return !wallet->remainCellView()->moneyLabel()->text().isEmpty(); }));
    EXPECT_EQ(wallet->profileView()->nameLabel()->text(), "小鲸鱼");
    EXPECT_EQ(wallet->profileView()->levelLabel()->text(), "3级");
    EXPECT_EQ(wallet->profileView()->phoneLabel()->text(), "13800138000");
    EXPECT_EQ(wallet->remainCellView()->moneyLabel()->text(), "1288.00元");
    EXPECT_EQ(wallet->goldCellView()->moneyLabel()->text(), "260");
    driver::saveScreenshot(_window.get(), "wallet-demo");
    backToMe();

    // The unpaid gift, paid from the gift list's order detail.
    auto* gifts = openRow<MyGiftViewController>("我的赠品");
    ASSERT_NE(gifts, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return gifts->giftArray().has_value(); }));
    driver::settle();
    int unpaid = -1;
    // Finds the gift whose order id is "QL2026000101"; if several match, the last row wins.
    for (int row = 0; row < int(gifts->giftArray()->size()); ++row) {
        if (gifts->giftArray()->at(row).toMap().value("orderid") == "QL2026000101") {
            unpaid = row;
        }
    }
    ASSERT_GE(unpaid, 0);
    driver::tap(cellAt<MyGiftTableViewCell>(gifts->tableView(), unpaid));
    auto* detail = waitForScreen<BillDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->orderStatus(), 50001);
    // The pay button is tapped only once it is visible and no progress overlay covers the detail
    // screen.
    ASSERT_TRUE(driver::waitFor([&] {
        return detail->payButtonView()->orangeButton()->isVisible() &&
               ui::ProgressOverlay::overlaysForView(detail->view()).isEmpty();
    }));
    driver::settle();
    driver::tap(detail->payButtonView()->orangeButton());
    ASSERT_TRUE(driver::waitFor([&] { return detail->payPasswordHost().shownPayPasswordView() != nullptr; }));
    // Taken before paying so the record's minute can be matched against either this moment or the
    // service's stored time.
    const qint64 paidAt = QDateTime::currentSecsSinceEpoch();
    enterPassword(detail->payPasswordHost().shownPayPasswordView(), "246810");
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // 128800 − 9900 = 118900 cents, which Me then shows as ￥1189.00元.
    EXPECT_EQ(account().balanceCents, 128800 - 9900);
    backToMe();
    EXPECT_EQ(_me->meInfoView()->meAccountRemainsLabel()->text(), "￥1189.00元");

    wallet = openRow<MyWalletViewController>("我的钱包");
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return !wallet->remainCellView()->moneyLabel()->text().isEmpty(); }));
    EXPECT_EQ(wallet->remainCellView()->moneyLabel()->text(), "1189.00元");
    // The wallet's right bar item opens its deal records.
    driver::tap(_navigation->navigationBar()->rightItemViews().front());
    auto* records = waitForScreen<MyWalletDealRecordViewController>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return records->recordArray().has_value(); }));
    driver::settle();
    const auto stored = _service.service().state().wallets.records(kDemoUserId);
    // The list must show every stored record, with the newest first.
    ASSERT_EQ(records->tableView()->numberOfRowsInSection(0), stored.size());
    auto* newest = cellAt<MyWalletDealRecordTableViewCell>(records->tableView(), 0);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->payTypeLabel()->text(), "余额支付");
    EXPECT_EQ(newest->moneyLabel()->text(), "-99.00");
    EXPECT_EQ(newest->payResultLabel()->text(), "交易成功");
    const QString paidTime = OrdersFormat::minuteOf(double(paidAt));
    const QString laterTime = OrdersFormat::minuteOf(double(stored.first().createdAt));
    // Either minute is accepted, because the payment may be stored in the minute after paidAt.
    EXPECT_TRUE(newest->timeLabel()->text() == paidTime || newest->timeLabel()->text() == laterTime);
    // The second record also shows -99.00.
    EXPECT_EQ(cellAt<MyWalletDealRecordTableViewCell>(records->tableView(), 1)->moneyLabel()->text(),
              "-99.00");
    driver::saveScreenshot(_window.get(), "wallet-records-demo");
}

// The demo user's gifts, seen as if the screen were opened after every collection day had passed.
TEST_F(PersonalCentre, GiftsArePlainNowAndStampedWhenOpenedAfterTheirDays) {
    // Signs in by storing a token the service issues for the demo user, skipping the login screen.
    _store.generateUserInfo();
    _store.saveUserInfoWithInfoDict(
        {{"accessToken", _service.service().state().tokens.issue(kDemoUserId)}, {"userIsLogin", true}});
    // Runs twice: once at real time, and once with the gift screen's clock 30 × 86400 = 2592000
    // seconds ahead.
    for (const qint64 ahead : {qint64(0), qint64(86400) * 30}) {
        MyGiftViewController::setClock([ahead] { return QDateTime::currentDateTime().addSecs(ahead); });
        auto* gifts = openRow<MyGiftViewController>("我的赠品");
        ASSERT_NE(gifts, nullptr);
        ASSERT_TRUE(driver::waitFor([&] { return gifts->giftArray().has_value(); }));
        driver::settle();
        ASSERT_EQ(gifts->tableView()->numberOfRowsInSection(0), 4);
        for (int row = 0; row < 4; ++row) {
            auto* cell = cellAt<MyGiftTableViewCell>(gifts->tableView(), row);
            ASSERT_NE(cell, nullptr);
            // The expired stamp is attached only when the clock was moved ahead; the date text
            // appears in both passes.
            EXPECT_EQ(cell->expireImageView()->superview() != nullptr, ahead > 0) << row;
            EXPECT_TRUE(cell->effectTimeLabel()->text().startsWith("有效期至"));
        }
        driver::saveScreenshot(_window.get(), ahead > 0 ? "my-gifts-demo-expired" : "my-gifts-demo");
        backToMe();
    }
}

// From the account page: add an address as the default, then change it; the list shows both
// changes with the marker on the new address only.
TEST_F(PersonalCentre, AddThenChangeAnAddressAndTheListShowsItAsTheDefault) {
    _store.generateUserInfo();
    _store.saveUserInfoWithInfoDict({{"accessToken", _service.service().state().tokens.issue(kDemoUserId)},
                                     {"userIsLogin", true},
                                     {"userNickName", "小鲸鱼"}});
    // Tells Me to refresh from the store just written, so its account management button leads to
    // the signed-in account page.
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        MeViewController::kUpdateMeViewNotification);
    driver::settle();
    driver::tap(_me->meInfoView()->meAccountManagementButton());
    auto* page = waitForScreen<MyAccountViewController>();
    ASSERT_NE(page, nullptr);
    driver::tap(page->addressCellView());
    auto* list = waitForScreen<CargoReceiverViewController>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return list->cargoReceiverArray().has_value(); }));
    driver::settle();
    // The demo user starts with two addresses, the first marked as default.
    ASSERT_EQ(list->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_NE(cellAt<CargoReceiverTableViewCell>(list->tableView(), 0)->defaultLabel()->superview(), nullptr);

    driver::tap(list->orangeButtonView()->orangeButton());
    auto* editor = waitForScreen<CargoReceiverEditorViewController>();
    ASSERT_NE(editor, nullptr);
    driver::typeText(editor->nameCellView()->textField(), "王大山");
    driver::typeText(editor->telephoneCellView()->textField(), "13900139000");
    driver::typeText(editor->addressCellView()->textField(), "上海市黄浦区南京东路1号");
    driver::typeText(editor->postcodeCellView()->textField(), "200001");
    // Ticks the default box so the new address takes the marker.
    driver::tap(editor->defaultAddressCellView()->orangeCheckBox());
    driver::saveScreenshot(_window.get(), "address-editor-demo");
    driver::tap(editor->saveButtonView()->orangeButton());
    // Saving pops back to the same list, which reloads with the added row last.
    ASSERT_EQ(waitForScreen<CargoReceiverViewController>(), list);
    ASSERT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) == 3; }));
    driver::settle();
    auto* added = cellAt<CargoReceiverTableViewCell>(list->tableView(), 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->cargoReceiverNameLabel()->text(), "王大山");
    EXPECT_NE(added->defaultLabel()->superview(), nullptr);
    // Only one address carries the default marker, so the first one loses it.
    EXPECT_EQ(cellAt<CargoReceiverTableViewCell>(list->tableView(), 0)->defaultLabel()->superview(), nullptr);

    driver::tap(added);
    editor = waitForScreen<CargoReceiverEditorViewController>();
    ASSERT_NE(editor, nullptr);
    // The editor opens with the default box already ticked for the default address.
    EXPECT_TRUE(editor->defaultAddressCellView()->orangeCheckBox()->isSelected());
    // Cleared first so the field holds only the new address.
    editor->addressCellView()->textField()->setText(QString());
    driver::typeText(editor->addressCellView()->textField(), "上海市黄浦区南京东路2号");
    driver::tap(editor->saveButtonView()->orangeButton());
    ASSERT_EQ(waitForScreen<CargoReceiverViewController>(), list);
    // The list reloads after the save, so the test waits until row 2 shows the new text.
    ASSERT_TRUE(driver::waitFor([&] {
        auto* cell = cellAt<CargoReceiverTableViewCell>(list->tableView(), 2);
        return cell && cell->addressLabel()->text() == "上海市黄浦区南京东路2号";
    }));
    driver::settle();
    // Still three rows: the save changed the address instead of adding one.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_NE(cellAt<CargoReceiverTableViewCell>(list->tableView(), 2)->defaultLabel()->superview(), nullptr);
    driver::saveScreenshot(_window.get(), "address-list-demo");
}

} // namespace
