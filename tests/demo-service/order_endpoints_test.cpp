/*
 * Drives the order flow of the demo service: a product is won with triggerShopping, an order is
 * created for it, paid with a payment password, and read back through the detail and list
 * endpoints. The OrderEndpoints fixture gets the demo user's token in SetUp and adds it to each
 * wrapped call. balance and the wallet records are read straight from the service state to check
 * money movement in cents. The fixtures hold six orders for the demo user before any test adds
 * one, which is why later counts expect seven.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QJsonArray>

namespace {

constexpr int kSuccess = 10000;
// The demo account's id in the service state, used to read its balance and wallet records
// directly.
constexpr qint64 kDemoUserId = 10086;
constexpr auto kHotPotId = "1001"; // 99 yuan
constexpr auto kCakeId = "1002";   // 49 yuan
constexpr auto kGiftId = "1021";   // given away at 0 yuan
// Orders already in the fixtures for the demo user: one still unpaid and one with a fixed pickup
// code.
constexpr auto kUnpaidFixtureOrder = "QL2026000101";
constexpr auto kAwaitingPickupFixtureOrder = "QL2026000104";

} // namespace

class OrderEndpoints : public DemoServiceTest {
protected:
    void SetUp() override {
        DemoServiceTest::SetUp();
        // Taken after the base SetUp so it belongs to the service that SetUp started; the lock
        // test fetches a fresh one after moving the clock.
        token = demoToken();
    }

    // An ASSERT failure inside a helper returns only from this helper. The failure is recorded,
    // but the calling test carries on.
    void snatch(const QString& productId) {
        ASSERT_EQ(api(client, "/order/triggerShopping", {{"access_token", token}, {"product_id", productId}})
                      .status(),
                  kSuccess);
    }
    // Defaults to the hot pot product, with count 1 and fixed delivery fields.
    QJsonObject createOrder(const QString& productId = QLatin1String(kHotPotId)) {
        return createOrderOn(client, token, productId);
    }
    // Static and given its own client and token, so the same order can be placed on a second
    // running service.
    static QJsonObject createOrderOn(ServiceClient& on, const QString& token, const QString& productId) {
        return api(on, "/order/createTriggerOrder",
                   {{"access_token", token},
                    {"product_id", productId},
                    {"count", "1"},
                    {"name", "李小鱼"},
                    {"address", "南京市玄武区中山路18号"},
                    {"phone", "13800138000"},
                    {"post", "210018"}})
            .json();
    }
    // price defaults to 0.01, yet the first test sees 9900 cents leave the balance, so the charge
    // follows the order's own price and not this field.
    ServiceClient::Response pay(const QString& orderId, const QString& password,
                                const QString& price = "0.01") {
        return api(client, "/order/payOrder",
                   {{"access_token", token},
                    {"order_id", orderId},
                    {"price", price},
                    {"pay_type", "1"},
                    {"pay_pwd", password}});
    }
    // Always sends the hot pot product_id, even when the tests read orders of other products
    // through it.
    QJsonObject detail(const QString& orderId) {
        return api(client, "/order/getCaptchaDetail",
                   {{"access_token", token}, {"order_id", orderId}, {"product_id", kHotPotId}})
            .json();
    }
    // Dereferences byId without checking it, so the demo account must exist in the state.
    qint64 balance() { return service.service().state().accounts.byId(kDemoUserId)->balanceCents; }

    QString token;
};

// The price of 99 becomes a 9900-cent debit and one wallet record of 9900. is_setpay is false
// before the first payment and true on a later order, because that payment stores its password.
TEST_F(OrderEndpoints, FirstPaymentSetsThePasswordTakesTheOrdersOwnPriceAndGivesAPickupCode) {
    const qint64 before = balance();
    snatch(kHotPotId);
    const QJsonObject created = createOrder();
    ASSERT_EQ(created.value("status").toInt(), kSuccess);
    EXPECT_FALSE(created.value("is_setpay").toBool());
    const QJsonObject order = created.value("order_info").toObject();
    const QString orderId = order.value("orderid").toString();
    EXPECT_FALSE(orderId.isEmpty());
    EXPECT_EQ(order.value("price").toDouble(), 99);
    EXPECT_EQ(order.value("status").toInt(), 50001);
    EXPECT_EQ(order.value("shop_name").toString(), "蜀香阁火锅（新街口店）");
    EXPECT_FALSE(order.contains("userid"));
    // An unpaid order has no pickup code, so cap_info is null.
    EXPECT_EQ(detail(orderId).value("cap_info"), QJsonValue::Null);

    ASSERT_EQ(pay(orderId, "246810").status(), kSuccess);
    EXPECT_EQ(balance(), before - 9900);
    EXPECT_EQ(service.service().state().wallets.records(kDemoUserId).first().amountCents, 9900);

    const QJsonObject paid = detail(orderId);
    EXPECT_EQ(paid.value("order_info").toObject().value("status").toInt(), 50006);
    EXPECT_GT(paid.value("order_info").toObject().value("pay_at").toInteger(), 0);
    EXPECT_EQ(paid.value("product_info").toObject().value("name").toString(), "双人麻辣火锅套餐");
    // Paying gives the order an 8-character pickup code.
    EXPECT_EQ(paid.value("cap_info").toObject().value("captcha").toString().size(), 8);

    // Ordering a product that is already ordered and paid is refused by message. Winning a
    // different product then shows is_setpay true.
    EXPECT_EQ(createOrder().value("msg").toString(), "该商品已下单并支付");
    snatch(kCakeId);
    EXPECT_TRUE(createOrder(kCakeId).value("is_setpay").toBool());
}

// A gift given away is ordered and paid at its price of 0: the balance does not move, and no record
// of a movement is made, but the order is paid and gets its pickup code.
TEST_F(OrderEndpoints, AGiftAtNoCostIsOrderedAndPaidWithoutMovingTheBalance) {
    const qint64 before = balance();
    const qsizetype records = service.service().state().wallets.records(kDemoUserId).size();
    snatch(kGiftId);
    const QJsonObject created = createOrder(kGiftId);
    ASSERT_EQ(created.value("status").toInt(), kSuccess);
    const QJsonObject order = created.value("order_info").toObject();
    // Compared as a QJsonValue, so the price must be the number 0 and not a string.
    EXPECT_EQ(order.value("price"), QJsonValue(0));
    const QString orderId = order.value("orderid").toString();

    // Price 0 is sent. The record count staying the same shows no movement is written, yet the
    // password sent is still stored.
    ASSERT_EQ(pay(orderId, "246810", "0").status(), kSuccess);
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(service.service().state().wallets.records(kDemoUserId).size(), records);
    const QJsonObject paid = detail(orderId);
    EXPECT_EQ(paid.value("order_info").toObject().value("status").toInt(), 50006);
    EXPECT_EQ(paid.value("cap_info").toObject().value("captcha").toString().size(), 8);
    EXPECT_TRUE(service.service().state().wallets.hasPaymentPassword(kDemoUserId));
}

TEST_F(OrderEndpoints, OneOrderPerWonSnatch) {
    // Ordering before any snatch is refused. After a snatch, a second create returns the same
    // order id, so the count goes from six to only seven.
    EXPECT_EQ(createOrder().value("status").toInt(), 10033);
    snatch(kHotPotId);
    const QJsonObject first = createOrder().value("order_info").toObject();
    const QJsonObject again = createOrder().value("order_info").toObject();
    EXPECT_EQ(again.value("orderid"), first.value("orderid"));
    EXPECT_EQ(service.service().state().orders.ofUser(kDemoUserId).size(), 7);
}

TEST_F(OrderEndpoints, OrderIdsAreNotUsedAgainByTheNextRun) {
    snatch(kHotPotId);
    const QString firstRun = createOrder().value("order_info").toObject().value("orderid").toString();
    // A second service runs beside the fixture's. The demo user logs in on it, because the
    // fixture's token belongs to the other run.
    demo::testing::RunningDemoService nextRun;
    ASSERT_TRUE(nextRun.started());
    ServiceClient next(nextRun.origin());
    const QString nextToken =
        api(next, "/user/login",
            {{"phone", demo::testing::kDemoPhone}, {"password", demo::testing::kDemoPassword}})
            .json()
            .value("access_token")
            .toString();
    ASSERT_EQ(api(next, "/order/triggerShopping", {{"access_token", nextToken}, {"product_id", kHotPotId}})
                  .status(),
              kSuccess);
    const QString nextId =
        createOrderOn(next, nextToken, kHotPotId).value("order_info").toObject().value("orderid").toString();
    EXPECT_FALSE(nextId.isEmpty());
    // The next run must make a new id and must not find the first run's order.
    EXPECT_NE(nextId, firstRun);
    EXPECT_EQ(
        api(next, "/order/getCaptchaDetail", {{"access_token", nextToken}, {"order_id", firstRun}}).status(),
        10004);
}

// The first payment, with 135790, stores that password. The cake's 4900 cents is then taken once:
// a wrong password leaves the order unpaid, and paying a paid order again is refused with no
// second debit.
TEST_F(OrderEndpoints, AWrongPaymentPasswordChangesNothingAndTheRightOnePays) {
    snatch(kHotPotId);
    ASSERT_EQ(
        pay(createOrder().value("order_info").toObject().value("orderid").toString(), "135790").status(),
        kSuccess);
    const qint64 before = balance();
    snatch(kCakeId);
    const QString orderId = createOrder(kCakeId).value("order_info").toObject().value("orderid").toString();

    const auto wrong = pay(orderId, "000000");
    EXPECT_EQ(wrong.status(), 10031);
    EXPECT_EQ(wrong.msg(), "支付密码错误");
    EXPECT_EQ(balance(), before);
    EXPECT_EQ(detail(orderId).value("order_info").toObject().value("status").toInt(), 50001);

    EXPECT_EQ(pay(orderId, "135790").status(), kSuccess);
    EXPECT_EQ(balance(), before - 4900);
    const auto again = pay(orderId, "135790");
    EXPECT_EQ(again.msg(), "该订单已支付");
    EXPECT_EQ(balance(), before - 4900);
}

TEST_F(OrderEndpoints, WrongPaymentPasswordsLockPaymentsForAWhileEvenWithTheRightOne) {
    snatch(kHotPotId);
    ASSERT_EQ(
        pay(createOrder().value("order_info").toObject().value("orderid").toString(), "135790").status(),
        kSuccess);
    snatch(kCakeId);
    const QString orderId = createOrder(kCakeId).value("order_info").toObject().value("orderid").toString();
    // Guesses run 000000, 000001 and so on, padded to six digits, one per allowed wrong attempt,
    // so the next attempt meets the lock.
    for (int guess = 0; guess < demo::ServiceState::kWrongPasswordsAllowed; ++guess) {
        ASSERT_EQ(pay(orderId, QStringLiteral("%1").arg(guess, 6, 10, QLatin1Char('0'))).status(), 10031);
    }
    const qint64 before = balance();
    // While locked even the right password is refused, and nothing is debited.
    const auto locked = pay(orderId, "135790");
    EXPECT_EQ(locked.status(), 10034);
    EXPECT_EQ(locked.msg(), "支付密码错误次数过多，请15分钟后再试");
    EXPECT_EQ(balance(), before);

    // Moving the clock by the whole window lifts the lock. A fresh token is issued, and the right
    // password then pays.
    service.advanceClock(demo::ServiceState::kWrongPasswordWindowSeconds);
    token = demoToken();
    EXPECT_EQ(pay(orderId, "135790").status(), kSuccess);
    EXPECT_EQ(balance(), before - 4900);
}

TEST_F(OrderEndpoints, Refusals) {
    snatch(kHotPotId);
    const QString orderId = createOrder().value("order_info").toObject().value("orderid").toString();
    // The cases cover a missing post, an unknown product, an unknown order, a five-digit password,
    // a non-digit password and no password. The loop adds the token to each.
    const struct {
        const char* path;
        QMap<QString, QString> fields;
        int status;
    } cases[] = {
        {"/order/createTriggerOrder",
         {{"product_id", kHotPotId}, {"name", "a"}, {"address", "b"}, {"phone", "c"}},
         10001},
        {"/order/createTriggerOrder",
         {{"product_id", "999999"}, {"name", "a"}, {"address", "b"}, {"phone", "c"}, {"post", "d"}},
         10004},
        {"/order/payOrder", {{"order_id", "QL0"}, {"pay_pwd", "123456"}}, 10004},
        {"/order/payOrder", {{"order_id", orderId}, {"pay_pwd", "12345"}}, 10031},
        {"/order/payOrder", {{"order_id", orderId}, {"pay_pwd", "12345a"}}, 10031},
        {"/order/payOrder", {{"order_id", orderId}}, 10001},
        {"/order/getCaptchaDetail", {{"order_id", "QL0"}}, 10004},
    };
    for (const auto& c : cases) {
        QMap<QString, QString> fields = c.fields;
        fields.insert("access_token", token);
        EXPECT_EQ(api(client, c.path, fields).status(), c.status)
            << c.path << " " << fields.keys().join(',').toStdString();
    }
    // Without access_token every order path is refused with the same status, whatever order_id is
    // sent.
    for (const char* path :
         {"/order/createTriggerOrder", "/order/payOrder", "/order/getCaptchaDetail", "/order/getAllOrder"}) {
        EXPECT_EQ(api(client, path, {{"order_id", orderId}}).status(), 10002) << path;
    }

    // A balance one cent short of the 9900 price makes the payment fail. The password sent is not
    // kept, and the order stays unpaid.
    service.service().state().accounts.byId(kDemoUserId)->balanceCents = 9899;
    const auto poor = pay(orderId, "123456");
    EXPECT_EQ(poor.msg(), "余额不足");
    EXPECT_FALSE(service.service().state().wallets.hasPaymentPassword(kDemoUserId));
    EXPECT_EQ(detail(orderId).value("order_info").toObject().value("status").toInt(), 50001);
}

TEST_F(OrderEndpoints, DeliveryFieldsAreBoundedAsTheAddressBooksAre) {
    snatch(kHotPotId);
    // The longest accepted lengths: 30, 20, 120 and 10 characters.
    const QMap<QString, QString> longest{
        {"name", QString(30, QChar(u'一'))},
        {"phone", QString(20, QChar(u'1'))},
        {"address", QString(120, QChar(u'一'))},
        {"post", QString(10, QChar(u'1'))},
    };
    const auto order = [this](const QMap<QString, QString>& delivery) {
        QMap<QString, QString> fields = delivery;
        fields.insert("access_token", token);
        fields.insert("product_id", kHotPotId);
        return api(client, "/order/createTriggerOrder", fields);
    };
    for (auto field = longest.cbegin(); field != longest.cend(); ++field) {
        QMap<QString, QString> delivery = longest;
        // Each field in turn gets one character past its longest by repeating its first character;
        // the other fields stay at their longest.
        delivery.insert(field.key(), field.value() + field.value().front());
        const auto refused = order(delivery);
        EXPECT_EQ(refused.status(), 10036) << field.key().toStdString();
        EXPECT_FALSE(refused.msg().isEmpty()) << field.key().toStdString();
    }
    EXPECT_EQ(service.service().state().orders.ofUser(kDemoUserId).size(), 6) << "the fixture's only";
    // With every field at its longest the order is made, and each value is echoed back unchanged.
    const QJsonObject made = order(longest).json().value("order_info").toObject();
    for (auto field = longest.cbegin(); field != longest.cend(); ++field) {
        EXPECT_EQ(made.value(field.key()).toString(), field.value()) << field.key().toStdString();
    }
}

// The new order comes first. Every entry must hide userid and captcha, carry a shop name, and list
// a product with numeric prices and a picture URL under the service origin.
TEST_F(OrderEndpoints, TheOrderListShowsEveryOrderNewestFirstWithItsProducts) {
    snatch(kHotPotId);
    const QString orderId = createOrder().value("order_info").toObject().value("orderid").toString();
    const QJsonArray all =
        api(client, "/order/getAllOrder", {{"access_token", token}}).json().value("all_order").toArray();
    ASSERT_EQ(all.size(), 7);
    EXPECT_EQ(all.first().toObject().value("orderid").toString(), orderId);
    for (const QJsonValue& entry : all) {
        const QJsonObject order = entry.toObject();
        EXPECT_FALSE(order.contains("userid"));
        EXPECT_FALSE(order.contains("captcha"));
        EXPECT_FALSE(order.value("shop_name").toString().isEmpty());
        const QJsonObject item = order.value("detail").toArray().first().toObject();
        EXPECT_EQ(item.value("orderid"), order.value("orderid"));
        const QJsonObject product = item.value("product").toObject();
        EXPECT_TRUE(product.value("price").isDouble()) << order.value("orderid").toString().toStdString();
        EXPECT_TRUE(product.value("old_price").isDouble());
        EXPECT_TRUE(product.value("index_pic_url").toString().startsWith(service.origin()));
    }
    // The awaiting-pickup fixture order keeps its stored code; the unpaid one has none.
    EXPECT_EQ(detail(kAwaitingPickupFixtureOrder).value("cap_info").toObject().value("captcha").toString(),
              "73522375");
    EXPECT_EQ(detail(kUnpaidFixtureOrder).value("cap_info"), QJsonValue::Null);
}

// count 1000 is sent, but the order records 1 and the debit stays 9900 cents, one unit at 99.
TEST_F(OrderEndpoints, AWonSnatchIsOneUnitWhateverCountIsSent) {
    const qint64 before = balance();
    snatch(kHotPotId);
    const QJsonObject created = api(client, "/order/createTriggerOrder",
                                    {{"access_token", token},
                                     {"product_id", kHotPotId},
                                     {"count", "1000"},
                                     {"name", "李小鱼"},
                                     {"address", "南京市玄武区中山路18号"},
                                     {"phone", "13800138000"},
                                     {"post", "210018"}})
                                    .json();
    ASSERT_EQ(created.value("status").toInt(), kSuccess);
    const QJsonObject order = created.value("order_info").toObject();
    EXPECT_EQ(order.value("detail").toArray().at(0).toObject().value("count").toInt(), 1);
    ASSERT_EQ(pay(order.value("orderid").toString(), "246810").status(), kSuccess);
    EXPECT_EQ(balance(), before - 9900);
    const QJsonArray all =
        api(client, "/order/getAllOrder", {{"access_token", token}}).json().value("all_order").toArray();
    EXPECT_EQ(all.at(0).toObject().value("detail").toArray().at(0).toObject().value("count").toInt(), 1);
}
