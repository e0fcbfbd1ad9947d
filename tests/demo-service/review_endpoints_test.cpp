/*
 * Drives the review endpoints over HTTP and checks the replies against the service's own Reviews
 * state. The fixture helpers build a valid review form, make a new pending review by snatching and
 * paying for a product, and read product reviews. A product waits for a review only once its order
 * is paid, and creating a review uses up that pending id. The tests check refusals, paging,
 * ordering and the text coming back as the app sent it.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QJsonArray>
#include <QSet>

namespace {

// The "status" value of an accepted reply in these tests; refusals are checked against their own
// numbers.
constexpr int kSuccess = 10000;
constexpr qint64 kDemoUserId = 10086;
// Has no pending review at the start; the tests create one by snatching and paying.
constexpr auto kHotPotId = "1001";
constexpr auto kNailsId = "1005"; // paid in the fixture orders, awaiting pickup
// "好吃😀" percent-escaped with the emoji as its escape, as the app sends it.
constexpr auto kSentText = "%E5%91%B3%E9%81%93%E5%BE%88%E5%A5%BD%EF%BC%8C%E4%B8%8B%E6%AC%A1%E5%86%8D%E6%9D%A5"
                           "%02faceGrinningFace%03";

} // namespace

using demo::Reviews;

class ReviewEndpoints : public DemoServiceTest {
protected:
    void SetUp() override {
        DemoServiceTest::SetUp();
        token = demoToken();
    }

    // Reaches into the running service's state, so the tests can compare a reply with what the
    // service holds.
    Reviews& reviews() { return service.service().state().reviews; }
    QString pendingIdOf(const QString& productId) {
        // Scans the demo user's pending list and answers an empty string when no item has this
        // product, which the tests read as "not awaiting a review".
        for (const QJsonObject& item : reviews().pendingOf(kDemoUserId)) {
            if (demo::idText(item.value("product_id")) == productId) {
                return demo::idText(item.value("id"));
            }
        }
        return {};
    }
    // Stores a photo through the signed form upload and answers its path.
    QString storePhoto(const QString& path) {
        // The path goes into the data, so each stored photo has different bytes.
        EXPECT_EQ(uploadSigned("\xFF\xD8\xFF\xE0 review photo " + path.toUtf8(), path).httpStatus, 200);
        return path;
    }
    ServiceClient::Response createComment(const QString& commentId,
                                          const ServiceClient::FieldList& changes = {},
                                          const QStringList& photos = {}) {
        // The defaults make an accepted review. Since QMap::insert overwrites, each change
        // replaces a default by key. An empty value still sends the field, so "no token" posts
        // access_token with nothing in it.
        QMap<QString, QString> fields{{"access_token", token},    {"comment_id", commentId},
                                      {"description_score", "5"}, {"attitude_score", "4"},
                                      {"environment_score", "3"}, {"content", kSentText}};
        for (const auto& [key, value] : changes) {
            fields.insert(key, value);
        }
        ServiceClient::FieldList list;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // QMap walks its keys in sorted order, so the form fields go out sorted by name,
            // followed by the photos.
            list.append({it.key(), it.value()});
        }
        for (const QString& photo : photos) {
            list.append({"pic_urls[]", photo});
        }
        return client.postFields("/custom/v1/comment/createComment", list);
    }
    // Snatches the product and answers the unpaid order made of the win.
    QString orderOfWonSnatch(const QString& productId) {
        // The snatch has to succeed before createTriggerOrder can make an order of the win.
        EXPECT_EQ(api(client, "/order/triggerShopping", {{"access_token", token}, {"product_id", productId}})
                      .status(),
                  kSuccess);
        // If the reply carries no order_info, the chain yields an empty id, and the later pay
        // fails.
        return api(client, "/order/createTriggerOrder",
                   {{"access_token", token},
                    {"product_id", productId},
                    {"name", "李小鱼"},
                    {"address", "南京市玄武区中山路18号"},
                    {"phone", "13800138000"},
                    {"post", "210018"}})
            .json()
            .value("order_info")
            .toObject()
            .value("orderid")
            .toString();
    }
    int pay(const QString& orderId) {
        // Pays with the demo user's pay password; answers the reply's status.
        return api(client, "/order/payOrder",
                   {{"access_token", token}, {"order_id", orderId}, {"pay_pwd", "246810"}})
            .status();
    }
    QJsonArray productReviews(const QString& productId) {
        // Page 0 of the product's reviews; the tests take its first entry as the newest.
        return api(client, "/comment/getCommentByPid", {{"product_id", productId}, {"page_id", "0"}})
            .json()
            .value("comment_list")
            .toArray();
    }

    QString token;
};

TEST_F(ReviewEndpoints, PaidOrdersProductsAwaitAReview) {
    const QList<QJsonObject> atStart = reviews().pendingOf(kDemoUserId);
    // Five pending reviews at the start: the unpaid fixture order adds none.
    EXPECT_EQ(atStart.size(), 5); // the fixture's paid orders, not the unpaid one
    EXPECT_TRUE(pendingIdOf(kHotPotId).isEmpty());
    // Relies on pendingOf listing the nails order third.
    const QJsonObject nails = atStart.at(2);
    EXPECT_EQ(demo::idText(nails.value("product_id")), kNailsId);
    EXPECT_EQ(nails.value("pname").toString(), "法式美甲单色");
    EXPECT_EQ(nails.value("price").toDouble(), 29);
    EXPECT_EQ(nails.value("old_price").toDouble(), 128);
    EXPECT_FALSE(nails.value("index_pic_url").toString().isEmpty());
    // The pending item must not expose the owner's user id.
    EXPECT_FALSE(nails.contains("userid"));

    const QString orderId = orderOfWonSnatch(kHotPotId);
    EXPECT_TRUE(pendingIdOf(kHotPotId).isEmpty()); // unpaid
    ASSERT_EQ(pay(orderId), kSuccess);
    // Paying is what puts the product on the pending list.
    EXPECT_FALSE(pendingIdOf(kHotPotId).isEmpty());
}

TEST_F(ReviewEndpoints, AReviewWithPhotosIsTheProductsNewestOnceAndReadable) {
    const QString commentId = pendingIdOf(kNailsId);
    const QStringList photos{storePhoto("/comments/b2.png"), storePhoto("/comments/a1.png")};
    const auto created = createComment(commentId, {}, photos);
    ASSERT_EQ(created.status(), kSuccess) << created.msg().toStdString();

    const QJsonObject newest = productReviews(kNailsId).first().toObject();
    EXPECT_EQ(demo::idText(newest.value("comment_id")), commentId);
    EXPECT_EQ(newest.value("content").toString(), QString::fromUtf8("味道很好，下次再来😀"));
    EXPECT_EQ(newest.value("description_score").toInt(), 5);
    EXPECT_EQ(newest.value("custom").toObject().value("name").toString(), QString::fromUtf8("小鲸鱼"));
    const QJsonArray urls = newest.value("pic_urls").toArray();
    ASSERT_EQ(urls.size(), 2);
    // The public URL is the origin, then "/storage/quellary", then the stored path.
    EXPECT_EQ(urls.at(0).toString(), service.origin() + "/storage/quellary/comments/b2.png");
    EXPECT_EQ(client.getUrl(urls.at(1).toString()).httpStatus, 200);
    EXPECT_FALSE(newest.contains("userid"));

    // Once a review is accepted its pending id is gone. A second try with that id gets 10040, the
    // same status as an unknown id, and still leaves only one review.
    EXPECT_TRUE(pendingIdOf(kNailsId).isEmpty());
    const auto again = createComment(commentId);
    EXPECT_EQ(again.status(), 10040);
    EXPECT_EQ(productReviews(kNailsId).size(), 1);
}

TEST_F(ReviewEndpoints, RefusesAndKeepsTheProductWaiting) {
    const QString commentId = pendingIdOf(kNailsId);
    const QString stored = storePhoto("/comments/c1.png");
    storePhoto("/uavatar/d1.png");
    struct Case {
        const char* label;
        ServiceClient::FieldList changes;
        QStringList photos;
        int status;
    };
    const Case cases[] = {
        {"no token", {{"access_token", ""}}, {}, 10002},
        {"no text", {{"content", ""}}, {}, 10001},
        {"someone else's or unknown id", {{"comment_id", "999999"}}, {}, 10040},
        {"score 0", {{"description_score", "0"}}, {}, 10041},
        {"score 6", {{"attitude_score", "6"}}, {}, 10041},
        {"score not whole", {{"environment_score", "3.5"}}, {}, 10041},
        {"nine characters", {{"content", "123456789"}}, {}, 10042},
        {"501 characters", {{"content", QString(501, 'a')}}, {}, 10042},
        {"not UTF-8", {{"content", "%FF%FE%FD%FC%FB%FA%F9%F8%F7%F6"}}, {}, 10042},
        {"not escaped", {{"content", QString::fromUtf8("这段文字没有经过百分号转义")}}, {}, 10042},
        {"escape of no emoji", {{"content", "0123456789%02faceNoSuchFace%03"}}, {}, 10042},
        {"photo never uploaded", {}, {"/comments/none.png"}, 10043},
        {"photo outside the review folder", {}, {"/uavatar/d1.png"}, 10043},
        {"same photo twice", {}, {stored, stored}, 10043},
        {"four photos", {}, {stored, stored, stored, stored}, 10043},
    };
    // SCOPED_TRACE puts the case label into any failure message from the loop body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(createComment(commentId, c.changes, c.photos).status(), c.status);
    }
    EXPECT_EQ(pendingIdOf(kNailsId), commentId);
    EXPECT_TRUE(productReviews(kNailsId).isEmpty());

    // A photo belongs to one review.
    ASSERT_EQ(createComment(commentId, {}, {stored}).status(), kSuccess);
    // The photo now belongs to the nails review, so a review of product 1002 that reuses it is
    // refused with the photo status.
    EXPECT_EQ(createComment(pendingIdOf("1002"), {}, {stored}).status(), 10043);
}

TEST_F(ReviewEndpoints, TheUsersListsArePagedAndCarryTheTextAsTheAppSendsIt) {
    const QJsonObject pending = api(client, "/comment/getUncommentList", {{"access_token", token}}).json();
    ASSERT_EQ(pending.value("status").toInt(), kSuccess);
    const QJsonArray items = pending.value("uncomment_list").toArray();
    // The endpoint's list must be as long as the service's own pending list.
    ASSERT_EQ(items.size(), reviews().pendingOf(kDemoUserId).size());
    ASSERT_FALSE(items.isEmpty());
    for (const char* key :
         {"id", "product_id", "pname", "price", "old_price", "index_pic_url", "created_at"}) {
        EXPECT_TRUE(items.at(0).toObject().contains(key)) << key;
    }
    EXPECT_FALSE(items.at(0).toObject().contains("userid"));

    QSet<int> seen;
    QList<qsizetype> sizes;
    QJsonObject first;
    // Four pages of the user's written reviews. The expected sizes 5, 5, 2, 0 mean five per page
    // and twelve fixture reviews, and a page past the end answers an empty list, not a refusal.
    for (int page = 0; page < 4; ++page) {
        const QJsonObject reply = api(client, "/comment/getCommentedList",
                                      {{"access_token", token}, {"page_id", QString::number(page)}})
                                      .json();
        const QJsonArray list = reply.value("comment_list").toArray();
        sizes.append(list.size());
        for (const QJsonValue& review : list) {
            // Collecting ids across pages: twelve distinct ids in twelve entries means no review
            // shows up on two pages.
            seen.insert(review.toObject().value("comment_id").toInt());
            // Keeps the first review of page 0, the user's newest.
            if (first.isEmpty()) {
                first = review.toObject();
            }
        }
    }
    EXPECT_EQ(sizes, (QList<qsizetype>{5, 5, 2, 0}));
    EXPECT_EQ(seen.size(), 12);
    EXPECT_EQ(first.value("pname").toString(), "抹茶拿铁两杯");
    EXPECT_EQ(first.value("shop_name").toString(), "慢时光咖啡");
    EXPECT_EQ(first.value("pic_urls").toArray().size(), 2);
    const QString content = first.value("content").toString();
    // The fixture text is stored the way the app sends it: percent escapes, with the emoji name
    // between raw 0x02 and 0x03 characters.
    EXPECT_TRUE(
        content.endsWith(QChar(0x02) + QStringLiteral("faceFaceSavouringDeliciousFood") + QChar(0x03)))
        << content.toStdString();
    EXPECT_TRUE(content.startsWith("%E6%8A%B9")) << content.toStdString();

    // A review written now is the newest, its text coming back as it was sent.
    ASSERT_EQ(createComment(pendingIdOf(kNailsId)).status(), kSuccess);
    const QJsonObject newest =
        api(client, "/comment/getCommentedList", {{"access_token", token}, {"page_id", "0"}})
            .json()
            .value("comment_list")
            .toArray()
            .at(0)
            .toObject();
    EXPECT_EQ(newest.value("pname").toString(), "法式美甲单色");
    // The expected text is the sent text with only its %02 and %03 escapes turned into control
    // characters. Every other percent escape comes back as it was sent.
    EXPECT_EQ(newest.value("content").toString(),
              QString::fromLatin1(kSentText).replace("%02", "\x02").replace("%03", "\x03"));

    struct Refusal {
        const char* path;
        ServiceClient::FieldList fields;
        int status;
    };
    // A missing token gives 10002. Once there is a token, a missing or negative page_id gives
    // 10001. These go through postFields because the fields are an ordered list, not a map.
    for (const auto& [path, fields, status] :
         {Refusal{"/comment/getUncommentList", {}, 10002},
          Refusal{"/comment/getCommentedList", {{"page_id", "0"}}, 10002},
          Refusal{"/comment/getCommentedList", {{"access_token", token}}, 10001},
          Refusal{"/comment/getCommentedList", {{"access_token", token}, {"page_id", "-1"}}, 10001}}) {
        EXPECT_EQ(client.postFields(QStringLiteral("/custom/v1") + path, fields).status(), status) << path;
    }
}

TEST_F(ReviewEndpoints, TheProductsWaitingForAReviewComeNewestFirst) {
    const QString orderId = orderOfWonSnatch(kHotPotId);
    ASSERT_EQ(pay(orderId), kSuccess);
    const QJsonArray items = api(client, "/comment/getUncommentList", {{"access_token", token}})
                                 .json()
                                 .value("uncomment_list")
                                 .toArray();
    // The five fixture items plus the one just paid for.
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(demo::idText(items.at(0).toObject().value("product_id")), kHotPotId);
    // Beyond the newest coming first, created_at must never increase down the list.
    for (qsizetype i = 1; i < items.size(); ++i) {
        EXPECT_GE(items.at(i - 1).toObject().value("created_at").toInteger(),
                  items.at(i).toObject().value("created_at").toInteger())
            << i;
    }
}
