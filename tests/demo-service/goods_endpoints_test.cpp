/*
 * Exercises the product detail, follow, snatch and review endpoints of the demo service over HTTP,
 * using the api helper and the shared client. GoodsEndpoints wraps the three most used calls, and
 * each wrapper asserts success before returning the payload. The product info wrapper adds the
 * token only when one is given, so the same product can be read both anonymously and as a user.
 * Tests rely on the seeded catalog ids named at the top. Order of calls within a test matters,
 * because follows and snatches change service state that later calls read.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QSet>

namespace {
constexpr int kSuccess = 10000;
constexpr auto kRunning = "1001";
constexpr auto kUpcoming = "1003";
constexpr auto kSoldOut = "1005";
constexpr auto kNotFollowed = "1004";
constexpr auto kWithoutJob = "1013";
constexpr auto kWithoutNotes = "1014";
} // namespace

class GoodsEndpoints : public DemoServiceTest {
protected:
    // An empty token leaves access_token out entirely, so the reply is the anonymous view where
    // is_follow reflects no user.
    QJsonObject productInfo(const QString& id, const QString& token = {}) {
        QMap<QString, QString> fields{{"id", id}};
        if (!token.isEmpty()) {
            fields.insert("access_token", token);
        }
        const auto reply = api(client, "/product/getProductInfo", fields);
        EXPECT_EQ(reply.status(), kSuccess) << reply.msg().toStdString();
        return reply.json().value("product_info").toObject();
    }
    ServiceClient::Response snatch(const QString& id, const QString& token) {
        return api(client, "/order/triggerShopping", {{"product_id", id}, {"access_token", token}});
    }
    QJsonArray comments(const QString& path, const QMap<QString, QString>& fields) {
        const auto reply = api(client, path, fields);
        EXPECT_EQ(reply.status(), kSuccess) << reply.msg().toStdString();
        return reply.json().value("comment_list").toArray();
    }
};

TEST_F(GoodsEndpoints, ProductInfoCarriesEveryBlockOfTheDetailPage) {
    const QJsonObject running = productInfo(kRunning);
    for (const char* key : {"name", "sale_title", "price", "old_price", "rush_time", "remain_count",
                            "sale_count", "attention", "pic_urls", "business", "job_info", "is_follow"}) {
        EXPECT_TRUE(running.contains(key)) << key;
    }
    // Judged by the wall clock, not the service's clock, so the running product must have started
    // before now and the upcoming one after.
    EXPECT_LE(running.value("rush_time").toInteger(), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(running.value("attention").toArray().size(), 3);
    const QJsonObject business = running.value("business").toObject();
    EXPECT_EQ(business.value("buid").toInt(), 2001);
    EXPECT_FALSE(business.value("tel").toString().isEmpty());
    EXPECT_EQ(running.value("job_info").toObject().value("id").toInt(), 3001);
    EXPECT_FALSE(running.value("is_follow").toBool());
    // Fetches the second picture URL and requires it to decode as an image, so pic_urls must hold
    // at least two served pictures.
    const auto picture = client.getUrl(running.value("pic_urls").toArray().at(1).toString());
    EXPECT_FALSE(QImage::fromData(picture.body).isNull());

    EXPECT_GT(productInfo(kUpcoming).value("rush_time").toInteger(), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(productInfo(kSoldOut).value("remain_count").toInt(), 0);
    // Products lacking a job or notes return these blocks as JSON null rather than omitting them
    // or sending empty objects.
    EXPECT_TRUE(productInfo(kWithoutJob).value("job_info").isNull());
    EXPECT_TRUE(productInfo(kWithoutNotes).value("attention").isNull());

    EXPECT_EQ(api(client, "/product/getProductInfo", {{"id", "9999"}}).status(), 10004);
    EXPECT_EQ(api(client, "/product/getProductInfo", {}).status(), 10001);
}

TEST_F(GoodsEndpoints, FollowingIsKeptPerUserAndShownInTheProduct) {
    const QString token = demoToken();
    // Following without a token gets 10002, the code the other test file names kInvalidToken.
    EXPECT_EQ(
        api(client, "/relate/followProduct", {{"product_id", kNotFollowed}, {"is_follow", "1"}}).status(),
        10002);
    ASSERT_EQ(api(client, "/relate/followProduct",
                  {{"product_id", kNotFollowed}, {"is_follow", "1"}, {"access_token", token}})
                  .status(),
              kSuccess);
    EXPECT_TRUE(productInfo(kNotFollowed, token).value("is_follow").toBool());
    // The same product read anonymously still shows not followed, so follow state is held per user
    // rather than per product.
    EXPECT_FALSE(productInfo(kNotFollowed).value("is_follow").toBool());
    ASSERT_EQ(api(client, "/relate/followProduct",
                  {{"product_id", kNotFollowed}, {"is_follow", "0"}, {"access_token", token}})
                  .status(),
              kSuccess);
    EXPECT_FALSE(productInfo(kNotFollowed, token).value("is_follow").toBool());
}

TEST_F(GoodsEndpoints, SnatchOncePerUserFromTheStartWhileStockLasts) {
    const QString token = demoToken();
    // Read before snatching so the drop by exactly one can be checked afterwards, e.g. 20 before
    // means 19 after.
    const int remaining = productInfo(kRunning).value("remain_count").toInt();

    const auto won = snatch(kRunning, token);
    ASSERT_EQ(won.status(), kSuccess);
    const QJsonObject handOver = won.json();
    EXPECT_EQ(handOver.value("name").toString(), "双人麻辣火锅套餐");
    EXPECT_EQ(handOver.value("price").toDouble(), 99);
    EXPECT_EQ(handOver.value("old_price").toDouble(), 228);
    EXPECT_EQ(handOver.value("product_id").toInt(), 1001);
    EXPECT_EQ(handOver.value("count").toInt(), 1);
    EXPECT_EQ(productInfo(kRunning).value("remain_count").toInt(), remaining - 1);

    // The first entry must come after the winning snatch above: the same token asking again for
    // kRunning gets 10012. An empty or malformed token gets 10002 whatever the product.
    const struct {
        const char* id;
        QString token;
        int status;
    } refusals[] = {
        {kRunning, token, 10012}, {kUpcoming, token, 10010}, {kSoldOut, token, 10011},
        {"9999", token, 10004},   {kRunning, "", 10002},     {kRunning, "not-a-token", 10002},
    };
    for (const auto& refusal : refusals) {
        const auto reply = snatch(refusal.id, refusal.token);
        EXPECT_EQ(reply.status(), refusal.status) << refusal.id;
        EXPECT_FALSE(reply.msg().isEmpty());
    }
}

TEST_F(GoodsEndpoints, ReviewsComeBrieflyAndInPagesOfFive) {
    // An empty access_token is still accepted here, so brief reviews are readable without logging
    // in.
    const QJsonArray brief =
        comments("/comment/getBriefCommentByPid", {{"product_id", kRunning}, {"access_token", ""}});
    ASSERT_EQ(brief.size(), 3);
    const QJsonObject first = brief.at(0).toObject();
    EXPECT_FALSE(first.value("custom").toObject().value("name").toString().isEmpty());
    EXPECT_EQ(first.value("pic_urls").toArray().size(), 5);
    EXPECT_TRUE(brief.at(1).toObject().value("pic_urls").toArray().isEmpty());

    QSet<int> seen;
    QList<qsizetype> sizes;
    // Twelve reviews split into pages of five give 5, 5 and 2, and page 3 comes back empty but
    // successful. Collecting comment_id across pages checks that no review repeats between pages.
    for (int page = 0; page < 4; ++page) {
        const QJsonArray list = comments("/comment/getCommentByPid",
                                         {{"product_id", kRunning}, {"page_id", QString::number(page)}});
        sizes.append(list.size());
        for (const QJsonValue& comment : list) {
            seen.insert(comment.toObject().value("comment_id").toInt());
        }
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{5, 5, 2, 0}));
    EXPECT_EQ(seen.size(), 12);
    // A product that has not started yet has no reviews, and the call succeeds with an empty list
    // even though no token is sent.
    EXPECT_TRUE(comments("/comment/getBriefCommentByPid", {{"product_id", kUpcoming}}).isEmpty());
    // A negative page is refused with 10001, the same code a missing field gets.
    EXPECT_EQ(api(client, "/comment/getCommentByPid", {{"product_id", kRunning}, {"page_id", "-1"}}).status(),
              10001);
}
