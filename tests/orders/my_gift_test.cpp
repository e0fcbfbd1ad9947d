/*
 * Checks the gift list screen against stubbed replies to /order/getCaptchaList. The fixture pins
 * the screen's clock to kOpenedAt, so each gift's deadline falls on a known side of "now". open()
 * stubs a reply, shows the controller, waits until giftArray is filled and lets layout settle
 * before the test reads any rows. The helpers fetch one cell and judge expiry by whether the
 * dimming view and the stamp are attached. The tests cover what each row shows, the expiry
 * boundary, cell reuse after a reload or a refetch, opening the order detail from a row, and
 * replies that must leave the list unchanged.
 */
#include "orders/bill_detail_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_gift_views.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/orange_button_view.h"

#include <QDateTime>

namespace {

// The screen opens at a fixed moment, so each gift's expiry is known.
class MyGift : public OrdersTest {
protected:
    // Every gift's post_time in these tests is written relative to this value, so the expiry
    // boundary is this second itself.
    static constexpr qint64 kOpenedAt = 1773000000;

    void SetUp() override {
        OrdersTest::SetUp();
        // Runs after the base SetUp and before any controller is made, so every gift screen in the
        // test sees this fixed moment as now.
        MyGiftViewController::setClock([] { return QDateTime::fromSecsSinceEpoch(kOpenedAt); });
    }
    void TearDown() override {
        // Drops the pinned clock before the base teardown, undoing what SetUp installed.
        MyGiftViewController::setClock({});
        OrdersTest::TearDown();
    }

    std::shared_ptr<MyGiftViewController> open(const QByteArray& reply) {
        // The stub is registered before the screen is shown, so the screen's first fetch already
        // receives this reply.
        this->reply("/order/getCaptchaList", reply);
        auto gifts = show(ui::ViewController::create<MyGiftViewController>());
        // giftArray holds a value once the reply has been taken in; settle then lets the table lay
        // out its rows before callers read cells.
        EXPECT_TRUE(driver::waitFor([&] { return gifts->giftArray().has_value(); }));
        driver::settle();
        return gifts;
    }
    // Rows are addressed in section 0 only; the result may be null, which is why callers check it
    // before use.
    static MyGiftTableViewCell* cell(MyGiftViewController* gifts, int row) {
        return static_cast<MyGiftTableViewCell*>(
            gifts->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
    }
    // The dimming view and the stamp must come and go together; this checks that they agree and
    // reduces both to one answer.
    static bool isExpired(MyGiftTableViewCell* cell) {
        const bool dimmed = cell->blackBackgroundView()->superview() != nullptr;
        EXPECT_EQ(cell->expireImageView()->superview() != nullptr, dimmed);
        return dimmed;
    }
    // Builds the JSON for one gift. QString::arg fills every %2, so the product id appears both in
    // product_id and in the picture URL; for example, ("QL1", 1001, kOpenedAt, …) yields
    // "orderid":"QL1", "product_id":1001 and ".../1001.png". The name arrives as UTF-8 bytes, so
    // it is decoded before insertion.
    static QByteArray gift(const char* orderId, int productId, qint64 postTime, const char* name) {
        return QStringLiteral(R"({"orderid":"%1","product_id":%2,"status":50006,"product_info":{
                   "index_pic_url":"http://127.0.0.1:1/%2.png","post_time":%3,"name":"%4","shop_name":"甜心烘焙坊"}})")
            .arg(QLatin1String(orderId))
            .arg(productId)
            .arg(postTime)
            .arg(QString::fromUtf8(name))
            .toUtf8();
    }
};

// The deadline is compared with the moment the screen opened: equal is still valid, a second
// earlier has expired.
TEST_F(MyGift, EachRowShowsItsGiftAndAnExpiredOneIsDimmedAndStamped) {
    // The three deadlines are exactly the opening moment (still valid), one second earlier
    // (expired) and 86400 × 14 = 1,209,600 seconds later (valid), which gives the expected pattern
    // {false, true, false}.
    auto gifts =
        open(R"({"status":10000,"msg":"ok","captcha_list":[)" + gift("QL1", 1001, kOpenedAt, "双人火锅") +
             "," + gift("QL2", 1002, kOpenedAt - 1, "慕斯蛋糕") + "," +
             gift("QL3", 1005, kOpenedAt + 86400 * 14, "法式美甲") + "]}");
    EXPECT_EQ(_server.lastRequest().path, path("/order/getCaptchaList"));
    // The list request must carry the signed-in token as the access_token form field.
    EXPECT_EQ(_server.lastRequest().formFields.value("access_token"), kToken);
    EXPECT_EQ(gifts->currentDate(), QDateTime::fromSecsSinceEpoch(kOpenedAt));
    EXPECT_EQ(gifts->mentionLabel()->text(), "温馨提示：每个用户对于同一款赠品仅限领取一次，切勿多次领取！");
    ASSERT_EQ(gifts->tableView()->numberOfRowsInSection(0), 3);
    const bool expired[] = {false, true, false};
    for (int row = 0; row < 3; ++row) {
        ASSERT_NE(cell(gifts.get(), row), nullptr);
        EXPECT_EQ(isExpired(cell(gifts.get(), row)), expired[row]) << row;
        // Each row, expired or not, is laid out 110 points high.
        EXPECT_EQ(gifts->tableView()->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)).height(),
                  110);
    }
    MyGiftTableViewCell* first = cell(gifts.get(), 0);
    EXPECT_EQ(first->titleLabel()->text(), "双人火锅");
    EXPECT_EQ(first->contentLabel()->text(), "甜心烘焙坊");
    EXPECT_EQ(first->wayButtonView()->orangeButton()->titleForState(ui::ControlStateNormal), "到店领取");
    // The expiry label is a fixed prefix followed by the deadline date, formatted yyyy-MM-dd from
    // the same epoch seconds.
    EXPECT_EQ(first->effectTimeLabel()->text(),
              "有效期至" + QDateTime::fromSecsSinceEpoch(kOpenedAt).toString("yyyy-MM-dd"));
    // The stamp lies over the dimming, both over the row.
    MyGiftTableViewCell* stamped = cell(gifts.get(), 1);
    // The stamp is the last subview, so it is drawn on top, and the dimming view sits just beneath
    // it.
    const auto& subviews = stamped->contentView()->subviews();
    EXPECT_EQ(subviews.back(), stamped->expireImageView());
    EXPECT_EQ(subviews.at(subviews.size() - 2), stamped->blackBackgroundView());
    // The dimming covers the whole content view of the row.
    EXPECT_EQ(stamped->blackBackgroundView()->frame(), stamped->contentView()->bounds());
    driver::saveScreenshot(_window.get(), "my-gifts");
}

// Filling a cell again sets the dimming and the stamp to the new row's state, once each.
TEST_F(MyGift, AReusedCellTakesTheStateOfItsNewRow) {
    // A single gift that expired five seconds before the screen opened.
    auto gifts = open(R"({"status":10000,"captcha_list":[)" + gift("QL1", 1, kOpenedAt - 5, "甲") + "]}");
    MyGiftTableViewCell* reused = cell(gifts.get(), 0);
    ASSERT_TRUE(isExpired(reused));
    // Reloading fills the same row a second time; the counts of exactly one below show that a
    // refill does not add a second dimming view or stamp.
    gifts->tableView()->reloadData();
    driver::settle();
    MyGiftTableViewCell* again = cell(gifts.get(), 0);
    ASSERT_TRUE(isExpired(again));
    const QList<ui::View*> subviews = again->contentView()->subviews();
    EXPECT_EQ(subviews.count(again->blackBackgroundView()), 1);
    EXPECT_EQ(subviews.count(again->expireImageView()), 1);

    // The new reply holds one gift five seconds after opening. The wait watches for the new title,
    // because the refetch completes asynchronously; the same cell must then drop its expired look.
    reply("/order/getCaptchaList",
          R"({"status":10000,"captcha_list":[)" + gift("QL2", 2, kOpenedAt + 5, "乙") + "]}");
    gifts->startFetchingCaptchaListFromServer();
    ASSERT_TRUE(driver::waitFor(
        [&] { return cell(gifts.get(), 0) && cell(gifts.get(), 0)->titleLabel()->text() == "乙"; }));
    EXPECT_FALSE(isExpired(cell(gifts.get(), 0)));
}

TEST_F(MyGift, ARowOpensTheOrderDetailWithTheIdTheProductIdTextAndTheStatus) {
    // The numeric product_id 123 must reach the detail screen as the text "123", and status 50001
    // must pass through unchanged.
    auto gifts = open(R"({"status":10000,"captcha_list":[{"orderid":"QL9","product_id":123,"status":50001,
                          "product_info":{"post_time":0,"name":"甲"}}]})");
    // The detail screen requests getCaptchaDetail when it opens, so a bare success reply is
    // stubbed for it before the tap.
    reply("/order/getCaptchaDetail", R"({"status":10000})");
    driver::tap(cell(gifts.get(), 0));
    auto* detail = waitForScreen<BillDetailViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->orderId(), "QL9");
    EXPECT_EQ(detail->productId(), "123");
    EXPECT_EQ(detail->orderStatus(), 50001);
}

TEST_F(MyGift, FailuresAndAReplyWithoutAListKeepWhatTheListShowed) {
    auto gifts = open(R"({"status":10000,"captcha_list":[)" + gift("QL1", 1, kOpenedAt, "甲") + "]}");
    // The failure reply's msg is shown as an alert, and the single row fetched earlier stays on
    // screen.
    reply("/order/getCaptchaList", R"({"status":10003,"msg":"登录已过期，请重新登录"})");
    gifts->startFetchingCaptchaListFromServer();
    EXPECT_EQ(takeAlertMessage(), "登录已过期，请重新登录");
    EXPECT_EQ(gifts->tableView()->numberOfRowsInSection(0), 1);
    reply("/order/getCaptchaList", R"({"status":10000})");
    // A success reply without captcha_list changes nothing visible, so the test counts server
    // requests instead and waits until the second fetch has actually arrived before checking the
    // row count.
    const qsizetype before = _server.requests().size();
    gifts->startFetchingCaptchaListFromServer();
    ASSERT_TRUE(_server.waitForRequests(before + 1));
    driver::settle();
    EXPECT_EQ(gifts->tableView()->numberOfRowsInSection(0), 1);

    // A second screen is opened, showing that an empty array yields zero rows.
    auto empty = open(R"({"status":10000,"captcha_list":[]})");
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
}

} // namespace
