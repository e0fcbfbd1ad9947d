/*
 * Checks the order-detail screen against a stub server. detailReply builds the reply JSON for the
 * detail request. The fixture's open serves that reply, shows a BillDetailViewController with an
 * order id, a product id and a status, and returns only once the request has been made and loading
 * has ended. The tests cover which bottom block each status shows, how reply fields fill the
 * header and rows, how the pickup code becomes a QR screen, what loading and failure show, and how
 * payment checks the price, sends the password form and reports the result. Tests that open the
 * screen in a loop pop it themselves.
 */
#include "orders/bill_detail_view_controller.h"
#include "orders/bill_detail_views.h"
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/delete_line_label.h"
#include "widgets/orange_button_view.h"
#include "widgets/qr_code_generator_view_controller.h"

#include <QDateTime>

namespace {

// capInfo is spliced in raw as the cap_info value, so it may be an object or the literal null.
// createdAt fills order_info's created_at in seconds. The price 12.5 appears twice: in order_info
// just before created_at, and in product_info just before old_price. Tests use those neighbours to
// replace either one by exact substring.
QByteArray detailReply(const QByteArray& capInfo = R"({"captcha":"73522375"})",
                       qint64 createdAt = 1767196800) {
    return R"({"status":10000,"msg":"ok","order_info":{"orderid":"ql2026000104","price":12.5,"created_at":)" +
           QByteArray::number(createdAt) +
           R"(},"product_info":{"name":"双人麻辣火锅套餐","price":12.5,"old_price":228,"post_time":1767196800,)"
           R"("index_pic_url":"http://127.0.0.1:1/none.png"},"cap_info":)" +
           capInfo + "}";
}

class BillDetail : public OrdersTest {
protected:
    // The reply is registered before the controller exists, so the request made on showing finds
    // it. The request count is read before show, so a loop that opens the screen again waits for
    // its own new request. It does not pass on an earlier one. The second wait also requires the
    // header to have moved past kLoadingText.
    std::shared_ptr<BillDetailViewController> open(qint64 status, const QByteArray& reply = detailReply()) {
        this->reply("/order/getCaptchaDetail", reply);
        auto detail = ui::ViewController::create<BillDetailViewController>();
        detail->setOrderId("ql2026000104");
        detail->setProductId("1001");
        detail->setOrderStatus(status);
        // The loading overlay keeps taps off the screen until its fade has ended.
        const qsizetype asked = _server.requestsTo(path("/order/getCaptchaDetail")).size();
        show(detail);
        EXPECT_TRUE(driver::waitFor(
            [&] { return _server.requestsTo(path("/order/getCaptchaDetail")).size() > asked; }));
        EXPECT_TRUE(driver::waitFor([&] {
            return detail->billDetailHeaderView()->contentLabel()->text() !=
                       BillDetailViewController::kLoadingText &&
                   detail->view()->findChildren<ui::ProgressOverlay*>().isEmpty();
        }));
        driver::settle();
        return detail;
    }
    // A view counts as shown only when it is in a view tree and visible, so a view that was built
    // but never added counts as hidden.
    static bool isShown(const ui::View* view) { return view->superview() != nullptr && view->isVisible(); }
};

TEST_F(BillDetail, TheStatusDecidesBetweenPayAndThePickupCode) {
    // Only 50001 shows the pay button, and only 50006 and 50007 show the pickup code. Every other
    // status here, including 49999, shows neither.
    const struct {
        qint64 status;
        bool pay;
        bool pickupCode;
    } cases[] = {{49999, false, false}, {50001, true, false}, {50002, false, false}, {50003, false, false},
                 {50005, false, false}, {50006, false, true}, {50007, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        auto detail = open(c.status);
        EXPECT_EQ(driver::findButton(detail->view(), "付款") != nullptr, c.pay);
        EXPECT_EQ(driver::findLabel(detail->view(), "商品领取码") != nullptr, c.pickupCode);
        EXPECT_EQ(isShown(detail->orderTakenContentView()), c.pickupCode);
        const QRectF rows = detail->orderDetailView()->frame();
        if (c.pay) {
            const QRectF pay = detail->payButtonView()->frame();
            // The pay button is 160 by 30 and sits 30 below the rows. The content then ends 8
            // below the button.
            EXPECT_EQ(pay.top(), rows.bottom() + 30);
            EXPECT_EQ(pay.size(), QSizeF(160, 30));
            EXPECT_EQ(detail->contentView()->frame().height(), pay.bottom() + 8);
        } else if (c.pickupCode) {
            // The pickup block is 130 high, and the content ends exactly at its bottom with no
            // margin.
            EXPECT_EQ(detail->orderTakenContentView()->frame().height(), 130);
            EXPECT_EQ(detail->contentView()->frame().height(),
                      detail->orderTakenContentView()->frame().bottom());
        } else {
            // With neither block, the content ends 8 below the rows.
            EXPECT_EQ(detail->contentView()->frame().height(), rows.bottom() + 8);
        }
        if (c.status == 50006) {
            driver::saveScreenshot(_window.get(), "order-detail-paid");
        } else if (c.status == 50001) {
            driver::saveScreenshot(_window.get(), "order-detail-unpaid");
        }
        // Pops without animation and settles, so the next case opens from the root screen.
        _navigation->popViewController(false);
        driver::settle();
    }
}

TEST_F(BillDetail, TheReplyFillsTheHeaderRowsAndPickupCode) {
    // The time is built in local time and shown in local time, so the expected row text holds in
    // any time zone.
    const QDateTime lateDecember(QDate(2025, 12, 31), QTime(23, 30));
    // The captcha is a JSON number here, not a string, and the label still shows its digits.
    auto detail = open(50006, detailReply(R"({"captcha":73522375})", lateDecember.toSecsSinceEpoch()));
    const auto sent = _server.lastRequest().formFields;
    EXPECT_EQ(sent.value("access_token"), kToken);
    EXPECT_EQ(sent.value("order_id"), "ql2026000104");
    EXPECT_EQ(sent.value("product_id"), "1001");

    EXPECT_EQ(detail->billDetailHeaderView()->contentLabel()->text(), "双人麻辣火锅套餐");
    EXPECT_EQ(detail->billDetailHeaderView()->currentMoneyLabel()->text(), "￥12.5元");
    EXPECT_EQ(detail->billDetailHeaderView()->oldMoneyLabel()->text(), "￥228元");
    EXPECT_TRUE(detail->billDetailHeaderView()->oldMoneyLabel()->isWithDeleteLine());
    BillDetailOrderView* rows = detail->orderDetailView();
    // The order number is shown upper-cased, while the request keeps the id as it was set.
    EXPECT_EQ(rows->orderNumberView()->contentLabel()->text(), "QL2026000104");
    EXPECT_EQ(rows->orderTimeView()->contentLabel()->text(), "2025-12-31 23:30");
    // The count row shows 1, although the reply carries no count field.
    EXPECT_EQ(rows->orderCapacityView()->contentLabel()->text(), "1");
    // created_at carries the time above, so this value can only come from product_info's
    // post_time.
    EXPECT_EQ(rows->orderTakenView()->contentLabel()->text(),
              QDateTime::fromSecsSinceEpoch(1767196800).toString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(detail->orderTakenContentView()->tokenLabel()->text(), "商品领取码: 73522375");
}

TEST_F(BillDetail, ThePickupCodeIsShownAsAQRCodeWholeEvenWithColons) {
    // The colons stay part of the code: the label shows the whole value after its caption, and the
    // QR screen gets all of it.
    auto detail = open(50006, detailReply(R"({"captcha":"A: B: 12"})"));
    EXPECT_EQ(detail->orderTakenContentView()->tokenLabel()->text(), "商品领取码: A: B: 12");
    driver::tap(detail->orderTakenContentView()->checkTokenCodeButtonView()->orangeButton());
    auto* qr = waitForScreen<QRCodeGeneratorViewController>();
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QRCodeString(), "A: B: 12");
    // Decoding the rendered image checks what was drawn, not just the string the screen stores.
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(driver::grab(qr->QRCodeImageView())), "A: B: 12");
}

TEST_F(BillDetail, WithoutAPickupCodeTheButtonDoesNothing) {
    // cap_info is null, so the label shows its caption with nothing after it, and the button
    // pushes no screen.
    auto detail = open(50006, detailReply("null"));
    EXPECT_EQ(detail->orderTakenContentView()->tokenLabel()->text(), "商品领取码: ");
    driver::tap(detail->orderTakenContentView()->checkTokenCodeButtonView()->orangeButton());
    driver::settle();
    EXPECT_EQ(topScreen(), detail.get());
}

// No ids are set, and the server refuses the request. The header shows the loading text right
// after show. Once the alert carries the server's message, the header shows the failure text and
// the price and pickup-time rows stay empty.
TEST_F(BillDetail, LoadingThenFailureNeverShowSampleValues) {
    _server.setReply(path("/order/getCaptchaDetail"),
                     teststub::StubReply::json(R"({"status":10004,"msg":"订单不存在"})"));
    auto detail = ui::ViewController::create<BillDetailViewController>();
    detail->setOrderStatus(50006);
    show(detail);
    EXPECT_EQ(detail->billDetailHeaderView()->contentLabel()->text(), "正在加载订单详情…");
    EXPECT_EQ(takeAlertMessage(), "订单不存在");
    EXPECT_EQ(detail->billDetailHeaderView()->contentLabel()->text(), "订单详情加载失败");
    EXPECT_TRUE(detail->billDetailHeaderView()->currentMoneyLabel()->text().isEmpty());
    EXPECT_TRUE(detail->orderDetailView()->orderTakenView()->contentLabel()->text().isEmpty());
}

TEST_F(BillDetail, AReplyWithoutItsFieldsBuildsTheScreen) {
    // order_info is a string, cap_info is an empty object and product_info is missing, yet the
    // screen builds with empty texts.
    auto detail = open(50001, R"({"status":10000,"order_info":"x","cap_info":{}})");
    EXPECT_EQ(detail->orderDetailView()->orderNumberView()->contentLabel()->text(), "");
    EXPECT_EQ(detail->orderDetailView()->orderTimeView()->contentLabel()->text(), "");
    EXPECT_EQ(detail->billDetailHeaderView()->currentMoneyLabel()->text(), "");
}

TEST_F(BillDetail, AnOrderWhosePriceCannotBePaidSaysSoAndSendsNothing) {
    // The prices are negative, below one cent, huge, just over 100000000, and not a number. Each
    // one gets the same alert and no password pad. The check after the loop proves that no pay
    // request went out for any of the five.
    for (const QByteArray price : {"-12.5", "0.004", "1e308", "100000000.01", "\"abc\""}) {
        SCOPED_TRACE(price.constData());
        QByteArray detailJson = detailReply();
        // Replaces only order_info's price; product_info's price stays 12.5.
        detailJson.replace(R"("price":12.5,"created_at")",
                           QByteArray(R"("price":)" + price + R"(,"created_at")"));
        auto detail = open(50001, detailJson);
        driver::tap(detail->payButtonView()->orangeButton());
        EXPECT_EQ(takeAlertMessage(), "订单金额有误");
        EXPECT_EQ(detail->payPasswordHost().shownPayPasswordView(), nullptr);
        _navigation->popViewController(false);
        driver::settle();
    }
    EXPECT_TRUE(_server.requestsTo(path("/order/payOrder")).isEmpty());
}

// A gift given away is paid at its price of 0, as any order is.
TEST_F(BillDetail, AGiftAtNoCostIsPaid) {
    // Both prices are set to 0, so the header shows ￥0元 and the pay form sends "0".
    QByteArray detailJson = detailReply();
    detailJson.replace(R"("price":12.5,"created_at")", R"("price":0,"created_at")");
    detailJson.replace(R"("price":12.5,"old_price")", R"("price":0,"old_price")");
    auto detail = open(50001, detailJson);
    EXPECT_EQ(detail->billDetailHeaderView()->currentMoneyLabel()->text(), "￥0元");
    reply("/order/payOrder", R"({"status":10000,"msg":"ok"})");
    driver::tap(detail->payButtonView()->orangeButton());
    PayPasswordView* pad = detail->payPasswordHost().shownPayPasswordView();
    ASSERT_NE(pad, nullptr);
    enterPassword(pad, "246810");
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    EXPECT_EQ(_server.lastRequest().formFields.value("price"), "0");
}

TEST_F(BillDetail, AFailedPaymentLeavesPayReadyAndASuccessfulOneTellsTheListAndCloses) {
    auto detail = open(50001);
    // The refusal is delayed by 500 ms, so the button can be seen disabled while the request is in
    // flight.
    auto refusal = teststub::StubReply::json(R"({"status":10021,"msg":"支付密码错误"})");
    refusal.delayMilliseconds = 500;
    _server.setReply(path("/order/payOrder"), refusal);
    // Counts posts of the list-update notification, which must fire only after a successful
    // payment.
    NotificationCounter updates("UPDATE_WHOLE_BILL_LIST");

    driver::tap(detail->payButtonView()->orangeButton());
    PayPasswordView* pad = detail->payPasswordHost().shownPayPasswordView();
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->detailLabel()->text(), "");
    enterPassword(pad, "111111");
    EXPECT_FALSE(detail->payButtonView()->orangeButton()->isEnabled());
    EXPECT_EQ(takeAlertMessage(), "支付密码错误");
    // The refused request still carries the order id, the price as "12.5", pay_type "1", the typed
    // password and the token.
    const auto paid = _server.lastRequest().formFields;
    EXPECT_EQ(paid.value("order_id"), "ql2026000104");
    EXPECT_EQ(paid.value("price"), "12.5");
    EXPECT_EQ(paid.value("pay_type"), "1");
    EXPECT_EQ(paid.value("pay_pwd"), "111111");
    EXPECT_EQ(paid.value("access_token"), kToken);
    EXPECT_EQ(topScreen(), detail.get());
    // After a refusal the screen stays, the button is enabled again and no update is posted.
    EXPECT_TRUE(detail->payButtonView()->orangeButton()->isEnabled());
    EXPECT_EQ(updates.count(), 0);

    reply("/order/payOrder", R"({"status":10000,"msg":"ok"})");
    driver::tap(detail->payButtonView()->orangeButton());
    enterPassword(detail->payPasswordHost().shownPayPasswordView(), "246810");
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // A success posts exactly one update. The screen then leaves the top of the stack, which is
    // waited for rather than checked at once.
    EXPECT_EQ(updates.count(), 1);
    EXPECT_TRUE(driver::waitFor([&] { return topScreen() != detail.get(); }));
}

} // namespace
