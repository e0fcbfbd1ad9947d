/*
 * Drives the wallet screen and its deal-record screen against the fixture's scripted server and
 * checks what their labels and rows show. Each helper queues a canned reply for one endpoint,
 * shows a new controller, and waits for a visible sign that the reply has been applied before
 * settling, so the checks read a finished layout. The tests cover amounts sent in cents, missing
 * fields, a refused reply, staying silent without a stored user, and the path from the wallet's
 * bar button to the records list.
 */
#include "orders/my_wallet_deal_record_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/my_wallet_views.h"
#include "platform/foundation/date_format.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_bar.h"
#include "tests/orders/orders_fixture.h"

#include <QDateTime>

namespace {

class Wallet : public OrdersTest {
protected:
    // Taking the request count before the screen is shown means waiting for before + 1 only passes
    // on this screen's own request, not on one from an earlier open in the same test. The wait
    // then runs until the wallet's view carries no progress overlay.
    std::shared_ptr<MyWalletViewController> openWallet(const QByteArray& reply) {
        this->reply("/wallet/getMyWallet", reply);
        const qsizetype before = _server.requests().size();
        auto wallet = show(ui::ViewController::create<MyWalletViewController>());
        EXPECT_TRUE(_server.waitForRequests(before + 1));
        EXPECT_TRUE(
            driver::waitFor([&] { return ui::ProgressOverlay::overlaysForView(wallet->view()).isEmpty(); }));
        driver::settle();
        return wallet;
    }
    // The wait asks only that recordArray has a value, not that it has entries, so a reply with no
    // records still ends the wait.
    std::shared_ptr<MyWalletDealRecordViewController> openRecords(const QByteArray& reply) {
        this->reply("/wallet/getWalletDetail", reply);
        auto records = show(ui::ViewController::create<MyWalletDealRecordViewController>());
        EXPECT_TRUE(driver::waitFor([&] { return records->recordArray().has_value(); }));
        driver::settle();
        return records;
    }
    // cellForRowAtIndexPath gives no cell for a row that is off screen, so this can return null;
    // the cast assumes every row of section 0 is a deal-record cell.
    static MyWalletDealRecordTableViewCell* record(MyWalletDealRecordViewController* records, int row) {
        return static_cast<MyWalletDealRecordTableViewCell*>(
            records->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
    }
    // Seconds since 1970 of a local time.
    static qint64 at(const char* local) {
        // QDateTime::fromString without a zone reads local time, so the seconds sent to the
        // records screen come back as the same minutes in the time label, whatever zone the test
        // runs in.
        return QDateTime::fromString(QLatin1String(local), "yyyy-MM-dd HH:mm").toSecsSinceEpoch();
    }
};

TEST_F(Wallet, ShowsTheProfileBalanceAndGoldAsTheServiceSendsThem) {
    auto wallet = openWallet(
        R"({"status":10000,"msg":"ok","user_info":{"name":"小鲸鱼","level":3,"phone":"13800138000"},
                                  "wallet_info":{"balance":123456,"gold":260}})");
    EXPECT_EQ(_server.lastRequest().path, path("/wallet/getMyWallet"));
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    EXPECT_EQ(wallet->profileView()->nameLabel()->text(), "小鲸鱼");
    EXPECT_EQ(wallet->profileView()->levelLabel()->text(), "3级");
    EXPECT_EQ(wallet->profileView()->phoneLabel()->text(), "13800138000");
    EXPECT_EQ(wallet->remainCellView()->nameLabel()->text(), "余额");
    // The balance comes in cents: 123456 is shown as 1234.56 with the unit appended, while gold
    // 260 is shown unchanged.
    EXPECT_EQ(wallet->remainCellView()->moneyLabel()->text(), "1234.56元");
    EXPECT_EQ(wallet->goldCellView()->nameLabel()->text(), "金币数");
    EXPECT_EQ(wallet->goldCellView()->moneyLabel()->text(), "260");
    EXPECT_TRUE(wallet->mentionLabel()->text().startsWith("温馨提示：每次成功交易后"));
    driver::saveScreenshot(_window.get(), "wallet");
}

TEST_F(Wallet, AmountsAndMissingValues) {
    const struct {
        QByteArray walletInfo;
        const char* balance;
        const char* gold;
    } cases[] = {{R"({"balance":5,"gold":0})", "0.05元", "0"},
                 {R"({"balance":99999999})", "999999.99元", ""},
                 {R"({})", "0.00元", ""}};
    for (const auto& c : cases) {
        auto wallet =
            openWallet(R"({"status":10000,"user_info":{"name":"甲"},"wallet_info":)" + c.walletInfo + "}");
        EXPECT_EQ(wallet->remainCellView()->moneyLabel()->text(), c.balance) << c.walletInfo.constData();
        EXPECT_EQ(wallet->goldCellView()->moneyLabel()->text(), c.gold);
        EXPECT_EQ(wallet->profileView()->levelLabel()->text(), "");
    }
    // A status other than 10000 shows the reply's msg as an alert and leaves the balance label
    // empty.
    auto refused = openWallet(R"({"status":10002,"msg":"请先登录"})");
    EXPECT_EQ(takeAlertMessage(), "请先登录");
    EXPECT_EQ(refused->remainCellView()->moneyLabel()->text(), "");
}

// With the store removed there is no signed-in user, so neither screen sends a request and the
// records table stays at zero rows.
TEST_F(Wallet, WithoutAStoreNothingIsSent) {
    removeStore();
    auto wallet = show(ui::ViewController::create<MyWalletViewController>());
    auto records = show(ui::ViewController::create<MyWalletDealRecordViewController>());
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(records->tableView()->numberOfRowsInSection(0), 0);
}

TEST_F(Wallet, TheRecordsButtonOpensTheRecordsWhichListEachPayment) {
    // This reply only answers the wallet's own request; the test does not wait for it before
    // queuing the records reply.
    reply("/wallet/getMyWallet", R"({"status":10000,"user_info":{},"wallet_info":{}})");
    auto wallet = show(ui::ViewController::create<MyWalletViewController>());
    const qint64 afternoon = at("2026-03-08 14:05");
    const qint64 newYearsEve = at("2025-12-31 23:59");
    // The %1 and %2 slots take the seconds from at(), so the expected time texts below are the
    // same strings passed to at().
    reply("/wallet/getWalletDetail", QStringLiteral(R"({"status":10000,"wallet_datail":[
        {"pay_type":1,"order_price":990,"created_at":%1},
        {"pay_type":2,"order_price":12345,"created_at":%2}]})")
                                         .arg(afternoon)
                                         .arg(newYearsEve)
                                         .toUtf8());
    ASSERT_EQ(_navigation->navigationBar()->rightItemViews().size(), 1);
    driver::tap(_navigation->navigationBar()->rightItemViews().front());
    auto* records = waitForScreen<MyWalletDealRecordViewController>();
    ASSERT_NE(records, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return records->recordArray().has_value(); }));
    driver::settle();
    // The first fetch asks for page_id 0.
    EXPECT_EQ(_server.lastRequest().formFields.value("page_id"), "0");
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    ASSERT_EQ(records->tableView()->numberOfRowsInSection(0), 2);
    const struct {
        const char* type;
        const char* money;
        const char* time;
    } rows[] = {{"余额支付", "-9.90", "2026-03-08 14:05"}, {"", "-123.45", "2025-12-31 23:59"}};
    for (int index = 0; index < 2; ++index) {
        MyWalletDealRecordTableViewCell* cell = record(records, index);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->payTypeLabel()->text(), rows[index].type);
        EXPECT_EQ(cell->moneyLabel()->text(), rows[index].money);
        EXPECT_EQ(cell->payResultLabel()->text(), "交易成功");
        EXPECT_EQ(cell->timeLabel()->text(), rows[index].time);
        EXPECT_EQ(
            records->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(index, 0)).height(),
            80);
    }
    driver::saveScreenshot(_window.get(), "wallet-records");

    // "清空" leaves the records; a tap on a row opens nothing.
    ASSERT_EQ(_navigation->navigationBar()->rightItemViews().size(), 1);
    driver::tap(_navigation->navigationBar()->rightItemViews().front());
    driver::tap(record(records, 0));
    driver::settle();
    // The records screen stays on top after the row tap, so a row pushes no further screen.
    EXPECT_EQ(topScreen(), records);
    EXPECT_EQ(records->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(records->recordArray()->size(), 2);

    // A successful reply without records empties the list.
    auto empty = openRecords(R"({"status":10000})");
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
}

} // namespace
