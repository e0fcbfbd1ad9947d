/*
 * Tests the address book, wallet and gift list endpoints as two users see them. SetUp issues a
 * token for the demo user straight from the service state. It also creates a second account with
 * no addresses or payments and issues that account a token. The addresses and add helpers call the
 * list and add endpoints for whichever token they are given. namesOf turns an address list into
 * name:is_default strings, so order and the default mark can be checked in one comparison.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QJsonArray>

namespace {

constexpr int kSuccess = 10000;
constexpr qint64 kDemoUserId = 10086;

QStringList namesOf(const QJsonArray& addresses) {
    QStringList names;
    for (const QJsonValue& address : addresses) {
        // is_default is read with toInt, so an entry without it shows as 0.
        names << address.toObject().value("name").toString() + ":" +
                     QString::number(address.toObject().value("is_default").toInt());
    }
    return names;
}

} // namespace

class PersonalCentreEndpoints : public DemoServiceTest {
protected:
    void SetUp() override {
        DemoServiceTest::SetUp();
        demo::ServiceState& state = service.service().state();
        // Tokens are issued from state.tokens directly, with no login call.
        token = state.tokens.issue(kDemoUserId);
        demo::Account& other =
            state.accounts.create("13700000000", "别人", demo::PasswordHash::make("secret-1"));
        otherToken = state.tokens.issue(other.id);
    }
    QJsonArray addresses(const QString& owner) {
        return api(client, "/user/getAddressList", {{"access_token", owner}})
            .json()
            .value("address_list")
            .toArray();
    }
    ServiceClient::Response add(const QString& owner, const QString& name, const QString& isDefault) {
        return api(client, "/user/addAddress",
                   {{"access_token", owner},
                    {"name", name},
                    {"phone", "13900139000"},
                    {"address", "上海市黄浦区南京东路1号"},
                    {"post", "200001"},
                    {"is_default", isDefault}});
    }

    QString token;
    QString otherToken;
};

// Each user sees only their own addresses; a new default takes the mark from the others.
TEST_F(PersonalCentreEndpoints, AddressesAreKeptPerUserWithOneDefault) {
    // The demo user starts with two addresses, the first of them the default.
    EXPECT_EQ(namesOf(addresses(token)), QStringList({"李小鱼:1", "李小鱼:0"}));
    EXPECT_TRUE(addresses(otherToken).isEmpty());

    ASSERT_EQ(add(token, "王大山", "1").status(), kSuccess);
    ASSERT_EQ(add(otherToken, "陈小河", "0").status(), kSuccess);
    const QJsonArray mine = addresses(token);
    // Adding a default clears the mark on both older entries, and the new address goes at the end.
    EXPECT_EQ(namesOf(mine), QStringList({"李小鱼:0", "李小鱼:0", "王大山:1"}));
    EXPECT_EQ(namesOf(addresses(otherToken)), QStringList({"陈小河:0"}));

    // A change keeps the id; another user's id is unknown to this one.
    const QJsonObject added = mine.at(2).toObject();
    // Always targets the id of the address added above and sets is_default to 1; the owner token
    // decides whose list is searched.
    const auto change = [this, &added](const QString& owner, const QString& address) {
        return api(client, "/user/modifyAddress",
                   {{"access_token", owner},
                    {"id", QString::number(added.value("id").toInteger())},
                    {"name", "王大山"},
                    {"phone", "13900139000"},
                    {"address", address},
                    {"post", "200001"},
                    {"is_default", "1"}});
    };
    ASSERT_EQ(change(token, "上海市黄浦区南京东路2号").status(), kSuccess);
    EXPECT_EQ(addresses(token).at(2).toObject().value("address").toString(), "上海市黄浦区南京东路2号");
    EXPECT_EQ(addresses(token).at(2).toObject().value("id"), added.value("id"));
    // The other user's change is refused as not found, and the address keeps the first change.
    EXPECT_EQ(change(otherToken, "偷改").status(), 10004);
    EXPECT_EQ(addresses(token).at(2).toObject().value("address").toString(), "上海市黄浦区南京东路2号");

    // An empty name and an empty token get different statuses, and neither adds an entry.
    EXPECT_EQ(add(token, "", "0").status(), 10001);
    EXPECT_EQ(add("", "王大山", "0").status(), 10002);
    EXPECT_EQ(addresses(token).size(), 3);
}

TEST_F(PersonalCentreEndpoints, TheWalletShowsTheAccountAndItsPaymentsNewestFirst) {
    const QJsonObject wallet = api(client, "/wallet/getMyWallet", {{"access_token", token}}).json();
    EXPECT_EQ(wallet.value("status").toInt(), kSuccess);
    EXPECT_EQ(wallet.value("user_info").toObject(),
              QJsonObject({{"name", "小鲸鱼"}, {"level", 3}, {"phone", "13800138000"}}));
    EXPECT_EQ(wallet.value("wallet_info").toObject(), QJsonObject({{"balance", 128800}, {"gold", 260}}));

    // wallet_datail is the key as the service spells it.
    const QJsonArray records =
        api(client, "/wallet/getWalletDetail", {{"access_token", token}, {"page_id", "0"}})
            .json()
            .value("wallet_datail")
            .toArray();
    // Page 0 holds all six of the demo user's records, newest first. Page 1 is empty, and the
    // other user has no records.
    ASSERT_EQ(records.size(), 6);
    for (qsizetype index = 1; index < records.size(); ++index) {
        EXPECT_GE(records.at(index - 1).toObject().value("created_at").toInteger(),
                  records.at(index).toObject().value("created_at").toInteger());
    }
    EXPECT_EQ(records.at(0).toObject().value("order_price").toInteger(), 9900);
    EXPECT_TRUE(api(client, "/wallet/getWalletDetail", {{"access_token", token}, {"page_id", "1"}})
                    .json()
                    .value("wallet_datail")
                    .toArray()
                    .isEmpty());
    EXPECT_TRUE(api(client, "/wallet/getWalletDetail", {{"access_token", otherToken}, {"page_id", "0"}})
                    .json()
                    .value("wallet_datail")
                    .toArray()
                    .isEmpty());
    EXPECT_EQ(api(client, "/wallet/getMyWallet", {}).status(), 10002);
}

// Only orders of gifts are listed, each with the product's collection day and the order's shop.
TEST_F(PersonalCentreEndpoints, TheGiftListHoldsTheUsersGiftOrders) {
    const QJsonArray gifts = api(client, "/order/getCaptchaList", {{"access_token", token}})
                                 .json()
                                 .value("captcha_list")
                                 .toArray();
    QStringList orders;
    for (const QJsonValue& gift : gifts) {
        const QJsonObject item = gift.toObject();
        orders << item.value("orderid").toString();
        // Each listed product is looked up in the fixture data by product_id to confirm it is a
        // gift and that its post_time matches.
        const QJsonObject product = service.service().state().fixtures.findById(
            "products", "products", "product_id", QString::number(item.value("product_id").toInteger()));
        EXPECT_EQ(product.value("kind").toString(), "gift");
        EXPECT_EQ(item.value("product_info").toObject().value("post_time"), product.value("post_time"));
        EXPECT_FALSE(item.value("product_info").toObject().value("shop_name").toString().isEmpty());
    }
    EXPECT_EQ(orders, QStringList({"QL2026000101", "QL2026000102", "QL2026000104", "QL2026000105"}));
    EXPECT_TRUE(api(client, "/order/getCaptchaList", {{"access_token", otherToken}})
                    .json()
                    .value("captcha_list")
                    .toArray()
                    .isEmpty());
}

TEST_F(PersonalCentreEndpoints, AddressesAreBoundedInNumberAndLength) {
    // Starts from a valid address and replaces one field with the value given.
    const auto addWith = [this](const QString& field, const QString& value) {
        QMap<QString, QString> fields{{"access_token", token},  {"name", "王大山"},
                                      {"phone", "13900139000"}, {"address", "上海市黄浦区南京东路1号"},
                                      {"post", "200001"},       {"is_default", "0"}};
        fields.insert(field, value);
        return api(client, "/user/addAddress", fields);
    };
    const struct {
        const char* field;
        qsizetype longest;
    } fields[] = {{"name", 30}, {"phone", 20}, {"address", 120}, {"post", 10}};
    for (const auto& [field, longest] : fields) {
        const auto tooLong = addWith(field, QString(longest + 1, QChar(u'一')));
        EXPECT_EQ(tooLong.status(), 10036) << field;
        EXPECT_FALSE(tooLong.msg().isEmpty()) << field;
        EXPECT_EQ(addWith(field, QString(longest, QChar(u'一'))).status(), kSuccess) << field;
    }
    const QString firstId = QString::number(addresses(token).at(0).toObject().value("id").toInteger());
    // modifyAddress applies the same 30-character limit to name.
    EXPECT_EQ(api(client, "/user/modifyAddress",
                  {{"access_token", token},
                   {"id", firstId},
                   {"name", QString(31, QChar(u'一'))},
                   {"phone", "13900139000"},
                   {"address", "上海市黄浦区南京东路1号"},
                   {"post", "200001"}})
                  .status(),
              10036);

    // Fills the list to 20 addresses, counting those the loop above added. One more is then
    // refused with a status other than the length refusal, and the count stays at 20.
    while (addresses(token).size() < 20) {
        ASSERT_EQ(addWith("name", "王大山").status(), kSuccess);
    }
    const auto tooMany = addWith("name", "王大山");
    EXPECT_EQ(tooMany.status(), 10035);
    EXPECT_FALSE(tooMany.msg().isEmpty());
    EXPECT_EQ(addresses(token).size(), 20);
}
