/*
 * Drives the confirm-bill screen against the stub server of the orders fixture. It checks what the
 * screen shows from the snatch it is handed, which inputs it refuses before any request, and how
 * order creation and payment requests follow one another. Each test opens a fresh controller with
 * open(), fills the four receiver rows with fillReceiver(), and taps the pay button. It then reads
 * the alert, the password pad and the requests the server recorded. Stub replies are set before
 * the tap they answer, and creations() and payments() count requests over the whole test, so later
 * checks include the loops before them.
 */
#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/confirm_bill_view_controller.h"
#include "orders/confirm_bill_views.h"
#include "platform/ui/controls/label.h"
#include "tests/orders/orders_fixture.h"
#include "widgets/gray_bg_text_field.h"

#include <optional>

namespace {

// A successful creation reply with an order id, a price matching the snatch, and is_setpay true,
// under which the pad shows no hint (see the failed-payment test).
constexpr auto kCreated = R"({"status":10000,"msg":"ok","order_info":{"orderid":"QL2026000001","price":9.9},
                              "is_setpay":true})";

// Trigger info for a won snatch; the tests copy it and change or remove one key to build each
// case.
QVariantMap wonSnatch() {
    return {{"status", 10000},    {"msg", "ok"}, {"name", "20W快充充电头"}, {"price", 9.9}, {"old_price", 20},
            {"product_id", 1013}, {"count", 1}};
}

class ConfirmBill : public OrdersTest {
protected:
    // The trigger info is set before show() so the screen builds its rows from it; the default
    // argument gives the unchanged snatch.
    std::shared_ptr<ConfirmBillViewController> open(const QVariantMap& triggerInfo = wonSnatch()) {
        auto confirm = ui::ViewController::create<ConfirmBillViewController>();
        confirm->setTriggerInfoDict(triggerInfo);
        return show(confirm);
    }
    static void fillReceiver(ConfirmBillViewController* confirm, const QStringList& texts) {
        // Rows in the same order as _receiver and the test tables: name, address, phone, post.
        CargoReceiverEditorNormalCellView* rows[] = {confirm->nameCellView(), confirm->addressCellView(),
                                                     confirm->phoneCellView(), confirm->postCellView()};
        for (int i = 0; i < 4; ++i) {
            // An empty string leaves the row untouched, so the field stays empty for the screen's
            // own check; texts must hold at least four entries.
            if (!texts.at(i).isEmpty()) {
                driver::typeText(rows[i]->textField(), texts.at(i));
            }
        }
    }
    static PayPasswordView* waitForPad(ConfirmBillViewController* confirm) {
        // EXPECT rather than ASSERT: on a timeout the test goes on and this returns nullptr, which
        // callers check with ASSERT_NE or EXPECT_NE.
        EXPECT_TRUE(
            driver::waitFor([&] { return confirm->payPasswordHost().shownPayPasswordView() != nullptr; }));
        // Lets the pad finish appearing before its views are read or tapped.
        driver::settle();
        return confirm->payPasswordHost().shownPayPasswordView();
    }
    // Each value of `key` in the hand-over is refused with `message`, and no order is created.
    void expectRefusedHandOvers(const char* key, std::initializer_list<QVariant> values,
                                const char* message) {
        // Each value gets its own screen, so a refusal on one cannot block the next; SCOPED_TRACE
        // names the value that failed.
        for (const QVariant& value : values) {
            SCOPED_TRACE(value.toString().toStdString());
            QVariantMap snatch = wonSnatch();
            snatch.insert(key, value);
            auto confirm = open(snatch);
            fillReceiver(confirm.get(), _receiver);
            driver::tap(confirm->payButton());
            EXPECT_EQ(takeAlertMessage(), QString::fromUtf8(message));
            EXPECT_EQ(confirm->payPasswordHost().shownPayPasswordView(), nullptr);
        }
        // Checked once after the loop, over every value, since no refused hand-over may send a
        // creation.
        EXPECT_EQ(creations(), 0);
    }
    // Counts every request the stub server recorded to the path since the test began, across all
    // screens opened in it.
    int creations() const { return int(_server.requestsTo(path("/order/createTriggerOrder")).size()); }
    int payments() const { return int(_server.requestsTo(path("/order/payOrder")).size()); }

    // The receiver used wherever a valid form is needed; its order matches the rows in
    // fillReceiver.
    const QStringList _receiver{"李小鱼", "南京市玄武区中山路18号", "13800138000", "210018"};
};

TEST_F(ConfirmBill, TheHandOverFillsTheProductRows) {
    auto confirm = open();
    EXPECT_EQ(confirm->navigationItem()->title(), "确认下单");
    EXPECT_EQ(confirm->snatchCellView()->snatchLabel()->text(), "20W快充充电头");
    EXPECT_EQ(confirm->snatchCellView()->snatchLabel()->numberOfLines(), 2);
    EXPECT_EQ(confirm->snatchInfoCellView()->goodsPriceLabel()->text(), "￥20元");
    EXPECT_EQ(confirm->snatchInfoCellView()->snatchPriceLabel()->text(), "￥9.9元");
    EXPECT_EQ(confirm->snatchInfoCellView()->payWayLabel()->text(), "到店领取");
    EXPECT_EQ(confirm->snatchPayInfoCellView()->needPayLabel()->text(), "￥9.9元");
    EXPECT_EQ(confirm->nameCellView()->frame().height(), 40);
    EXPECT_EQ(confirm->snatchPayInfoCellView()->frame().height(), 50);
    EXPECT_EQ(confirm->payButton()->frame().height(), 30);
    driver::saveScreenshot(_window.get(), "confirm-bill");

    // A price given as text is shown as given, so "9.90" keeps its trailing zero, and a missing
    // old_price leaves the goods price label empty.
    QVariantMap textPrices = wonSnatch();
    textPrices.insert("price", "9.90");
    textPrices.remove("old_price");
    auto other = open(textPrices);
    EXPECT_EQ(other->snatchInfoCellView()->snatchPriceLabel()->text(), "￥9.90元");
    EXPECT_EQ(other->snatchInfoCellView()->goodsPriceLabel()->text(), "");
}

TEST_F(ConfirmBill, EmptyReceiverFieldsAreNamedInOrderAndNothingIsSent) {
    // Only the first empty field in the order name, address, phone, post is named: with phone and
    // post both empty the alert asks for the phone.
    const struct {
        QStringList texts;
        const char* message;
    } cases[] = {
        {{"", "", "", ""}, "请输入收货人姓名"},
        {{"李", "", "138", "210018"}, "请输入收货地址"},
        {{"李", "南京", "", ""}, "请输入手机号码"},
        {{"李", "南京", "138", ""}, "请输入邮编"},
    };
    for (const auto& c : cases) {
        auto confirm = open();
        fillReceiver(confirm.get(), c.texts);
        driver::tap(confirm->payButton());
        EXPECT_EQ(takeAlertMessage(), QString::fromUtf8(c.message));
    }
    // Fields holding only a space count as filled, so this form goes on to create an order.
    auto spaces = open();
    fillReceiver(spaces.get(), {" ", " ", " ", " "});
    reply("/order/createTriggerOrder", kCreated);
    driver::tap(spaces->payButton());
    EXPECT_NE(waitForPad(spaces.get()), nullptr);
    // One creation in total: the four refused cases before sent none, and the whitespace-only form
    // passed the empty check.
    EXPECT_EQ(creations(), 1);
}

// Only 0 (a gift given away) or an amount that shows as at least ￥0.01 and stays within reason is
// paid: for any other the screen says the amount is wrong and sends nothing, whether the snatch
// handed it over or the created order came back with it.
TEST_F(ConfirmBill, AnAmountThatCannotBePaidIsRefusedAndNothingIsSent) {
    // Each value runs on its own screen: negatives, amounts under a cent such as 0.004, amounts
    // past the upper bound such as 1e8 + 1, and text that is not a plain non-negative number.
    expectRefusedHandOvers("price", {-1, -0.001, 1e308, 1e8 + 1, "abc", "-9.9", 0.000001, 0.004, "0.001"},
                           "订单金额有误");

    auto confirm = open();
    fillReceiver(confirm.get(), _receiver);
    // The hand-over is valid here, but the created order comes back at -9.9, so the amount is
    // checked again on the reply before the pad opens.
    reply("/order/createTriggerOrder", R"({"status":10000,"order_info":{"orderid":"QL3","price":-9.9}})");
    driver::tap(confirm->payButton());
    EXPECT_EQ(takeAlertMessage(), "订单金额有误");
    EXPECT_EQ(confirm->payPasswordHost().shownPayPasswordView(), nullptr);
    // The one creation is the request just made; the refused hand-overs above sent none.
    EXPECT_EQ(creations(), 1);
    EXPECT_EQ(payments(), 0);
}

// A gift given away costs ￥0: the amount to pay reads as the snatch price does, and "余额支付" goes on
// to the pad and pays the order at its price of 0.
TEST_F(ConfirmBill, AGiftAtNoCostIsPaidLikeAnyOrder) {
    // 0 as a number and "0.00" as text cover both ways a price can arrive.
    for (const QVariant& price : {QVariant(0), QVariant("0.00")}) {
        SCOPED_TRACE(price.toString().toStdString());
        QVariantMap gift = wonSnatch();
        gift.insert("price", price);
        auto confirm = open(gift);
        const QString shown = confirm->snatchInfoCellView()->snatchPriceLabel()->text();
        // Numbers show in their shortest form and text as given: 0 gives ￥0元, "0.00" gives ￥0.00元.
        EXPECT_EQ(shown, price.typeId() == QMetaType::QString ? "￥0.00元" : "￥0元");
        EXPECT_EQ(confirm->snatchPayInfoCellView()->needPayLabel()->text(), shown);
        fillReceiver(confirm.get(), _receiver);
        // The created order echoes the price in the same form, so the reply carries 0 or 0.00.
        reply("/order/createTriggerOrder",
              R"({"status":10000,"order_info":{"orderid":"QL5","price":)" + price.toString().toUtf8() + "}}");
        reply("/order/payOrder", R"({"status":10000,"msg":"ok"})");
        driver::tap(confirm->payButton());
        PayPasswordView* pad = waitForPad(confirm.get());
        ASSERT_NE(pad, nullptr);
        enterPassword(pad, "135790");
        EXPECT_EQ(takeAlertMessage(), "支付成功！");
        // Both forms are paid as "0".
        EXPECT_EQ(_server.lastRequest().formFields.value("price"), "0");
        // A successful payment leaves the screen; this is waited for before the next pass opens
        // another.
        EXPECT_TRUE(driver::waitFor([&] { return topScreen() != confirm.get(); }));
    }
    // One payment per pass of the loop.
    EXPECT_EQ(payments(), 2);
}

// The count goes back to the service as the snatch handed it over, in whatever form, when its value
// is a whole number of pieces from 1 up to the limit: anything else is refused before an order is
// created. A null or missing count goes out as a bare field name, and the service decides.
TEST_F(ConfirmBill, OnlyAWholePositiveCountIsOrderedAndGoesOutAsHandedOver) {
    // Refused counts include fractions, zero and negatives in either form, empty or blank text,
    // text that is not a plain decimal number, non-finite text, values over 100,000,000, a bool
    // and a list.
    expectRefusedHandOvers("count",
                           {0.000001, 0, -1, 2.5, "abc", "", " ", "2.5", "0.0", "-1", "1,000", "0x10", "inf",
                            "nan", "1e308", 1e308, 100'000'001, true, QVariantList{1}},
                           "订单数量有误");

    // One creation reply serves every case below, since each opens its own screen.
    reply("/order/createTriggerOrder", kCreated);
    // 100'000'000 is accepted while 100'000'001 above is refused; spaces survive percent-encoded,
    // so " 1 " appears as %201%20.
    const struct {
        std::optional<QVariant> count; // nullopt: left out of the hand-over
        const char* body;              // how `count` stands in the request's body
    } ordered[] = {{2, "count=2"},
                   {"3", "count=3"},
                   {1.0, "count=1"},
                   {"1.0", "count=1.0"},
                   {"2.00", "count=2.00"},
                   {" 1 ", "count=%201%20"},
                   {"1e3", "count=1e3"},
                   {100'000'000, "count=100000000"},
                   {QVariant::fromValue(nullptr), "count"},
                   {std::nullopt, "count"}};
    for (const auto& c : ordered) {
        SCOPED_TRACE(c.body);
        QVariantMap snatch = wonSnatch();
        snatch.remove("count");
        if (c.count) {
            snatch.insert("count", *c.count);
        }
        auto confirm = open(snatch);
        fillReceiver(confirm.get(), _receiver);
        driver::tap(confirm->payButton());
        EXPECT_NE(waitForPad(confirm.get()), nullptr);
        // The body is split on '&' so a field is matched whole; the raw body is printed on
        // failure.
        EXPECT_TRUE(_server.lastRequest().body.split('&').contains(c.body))
            << _server.lastRequest().body.data();
    }
    // Every accepted case created exactly one order.
    EXPECT_EQ(creations(), int(std::size(ordered)));
}

TEST_F(ConfirmBill, RapidTapsCreateOneOrderAndTheHintFollowsIsSetPay) {
    auto confirm = open();
    fillReceiver(confirm.get(), _receiver);
    // The creation reply is held back 300 ms so all five taps land while the first request is
    // still open.
    auto slow = teststub::StubReply::json(R"({"status":10000,"order_info":{"orderid":"QL9","price":9.9}})");
    slow.delayMilliseconds = 300;
    _server.setReply(path("/order/createTriggerOrder"), slow);
    for (int i = 0; i < 5; ++i) {
        driver::tap(confirm->payButton());
    }
    PayPasswordView* pad = waitForPad(confirm.get());
    ASSERT_NE(pad, nullptr);
    // One request despite five taps: the button starts no second creation while one is pending.
    EXPECT_EQ(creations(), 1);
    // This reply carries no is_setpay and the hint about a default password shows; with kCreated's
    // true it stays empty.
    EXPECT_EQ(pad->detailLabel()->text(), "您输入的支付密码将做为默认支付密码");
    const auto sent = _server.lastRequest().formFields;
    EXPECT_EQ(sent.value("access_token"), kToken);
    EXPECT_EQ(sent.value("product_id"), "1013");
    EXPECT_EQ(sent.value("count"), "1");
    EXPECT_EQ(sent.value("name"), "李小鱼");
    EXPECT_EQ(sent.value("address"), "南京市玄武区中山路18号");
    EXPECT_EQ(sent.value("phone"), "13800138000");
    EXPECT_EQ(sent.value("post"), "210018");

    driver::tap(pad->cancelButton());
    driver::settle();
    driver::tap(confirm->payButton());
    EXPECT_NE(waitForPad(confirm.get()), nullptr);
    EXPECT_EQ(creations(), 1) << "a retry after a cancelled pad reuses the order";
}

// The receiver goes out with the order's creation. Before the order exists a changed field is sent
// with the next try; once it exists the fields take no more input and lose their boxes, so the
// screen never shows an address other than the order's.
TEST_F(ConfirmBill, TheReceiverIsSentWithTheOrderAndLockedOnceItExists) {
    auto confirm = open();
    fillReceiver(confirm.get(), _receiver);
    // The queued refusal answers the first creation only; the reply set after it answers later
    // ones.
    _server.queueReply(path("/order/createTriggerOrder"),
                       teststub::StubReply::json(R"({"status":10033,"msg":"请先抢购该商品"})"));
    reply("/order/createTriggerOrder", kCreated);
    driver::tap(confirm->payButton());
    EXPECT_EQ(takeAlertMessage(), "请先抢购该商品");
    // Appends to the post code already typed, so the field reads 2100189 on the second try.
    driver::typeText(confirm->postCellView()->textField(), "9");
    driver::tap(confirm->payButton());
    PayPasswordView* pad = waitForPad(confirm.get());
    ASSERT_NE(pad, nullptr);
    // The changed field went out with the creation that succeeded.
    EXPECT_EQ(_server.lastRequest().formFields.value("post"), "2100189");
    driver::tap(pad->cancelButton());
    driver::settle();

    // What the screen sent, including the changed post code; each field must still read this after
    // typing.
    CargoReceiverEditorNormalCellView* rows[] = {confirm->nameCellView(), confirm->addressCellView(),
                                                 confirm->phoneCellView(), confirm->postCellView()};
    const QStringList sent{"李小鱼", "南京市玄武区中山路18号", "13800138000", "2100189"};
    for (int i = 0; i < 4; ++i) {
        GrayBGTextField* field = rows[i]->textField();
        SCOPED_TRACE(sent[i].toStdString());
        // Typing into a locked field must leave its text as it was.
        driver::typeText(field, "新");
        EXPECT_EQ(field->text(), sent[i]) << "refused, not kept aside";
        EXPECT_FALSE(field->isEnabled());
        EXPECT_TRUE(field->background().isNull()) << "shown as plain text, not as a box to type in";
    }
    reply("/order/payOrder", R"({"status":10000,"msg":"ok"})");
    driver::tap(confirm->payButton());
    enterPassword(waitForPad(confirm.get()), "654321");
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // Two creations, the refused one and the one that made the order; this payment reuses the
    // latter.
    EXPECT_EQ(creations(), 2);
}

TEST_F(ConfirmBill, AFailedPaymentKeepsTheScreenAndTheOrderForASecondTry) {
    auto confirm = open();
    fillReceiver(confirm.get(), _receiver);
    reply("/order/createTriggerOrder", kCreated);
    reply("/order/payOrder", R"({"status":10031,"msg":"支付密码错误"})");
    driver::tap(confirm->payButton());
    PayPasswordView* pad = waitForPad(confirm.get());
    // kCreated marks the password as already set, so the pad shows no hint.
    EXPECT_EQ(pad->detailLabel()->text(), "");
    // Three digits typed here plus enterPassword's three make one six-digit password, sent as
    // 123456.
    driver::typeText(pad->inputSecurityView()->inputTextField(), "123");
    driver::saveScreenshot(_window.get(), "confirm-pad-three-dots");
    enterPassword(pad, "456");
    EXPECT_EQ(takeAlertMessage(), "支付密码错误");
    const auto paid = _server.lastRequest().formFields;
    EXPECT_EQ(paid.value("order_id"), "QL2026000001");
    // The payment carries the created order's id and price as the reply gave them.
    EXPECT_EQ(paid.value("price"), "9.9");
    EXPECT_EQ(paid.value("pay_type"), "1");
    EXPECT_EQ(paid.value("pay_pwd"), "123456");
    EXPECT_EQ(topScreen(), confirm.get());
    // The failure leaves the screen on top and the button usable for the second try below.
    EXPECT_TRUE(confirm->payButton()->isEnabled());

    reply("/order/payOrder", R"({"status":10000,"msg":"ok"})");
    driver::tap(confirm->payButton());
    enterPassword(waitForPad(confirm.get()), "654321");
    EXPECT_EQ(takeAlertMessage(), "支付成功！");
    // Still one creation: the second payment goes out for the same order id.
    EXPECT_EQ(creations(), 1);
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(_server.lastRequest().formFields.value("order_id"), "QL2026000001");
    EXPECT_TRUE(driver::waitFor([&] { return topScreen() != confirm.get(); }));
}

TEST_F(ConfirmBill, ARefusedCreationCanBeTriedAgainAndNoLoginSaysSo) {
    auto confirm = open();
    fillReceiver(confirm.get(), _receiver);
    // Set as the standing reply, so every creation in this test is refused.
    reply("/order/createTriggerOrder", R"({"status":10033,"msg":"请先抢购该商品"})");
    driver::tap(confirm->payButton());
    EXPECT_EQ(takeAlertMessage(), "请先抢购该商品");
    EXPECT_EQ(confirm->payPasswordHost().shownPayPasswordView(), nullptr);
    EXPECT_TRUE(confirm->payButton()->isEnabled());
    driver::tap(confirm->payButton());
    EXPECT_EQ(takeAlertMessage(), "请先抢购该商品");
    // A refusal does not lock the button; each tap sends a new creation.
    EXPECT_EQ(creations(), 2);

    // Without a stored login the tap stops at an alert before any request, so the count stays at
    // 2.
    removeStore();
    driver::tap(confirm->payButton());
    EXPECT_EQ(takeAlertMessage(), "请先登录");
    EXPECT_EQ(creations(), 2);
}

} // namespace
