/*
 * Exercises the home-page endpoints of the demo service through the fixture's api helper, which
 * calls a path with a map of fields and returns a response exposing status, msg and json. Each
 * test first asserts the success status, then checks the fixture data: section sizes, the exact
 * keys of an entry, job ordering by update time, and the city lists. valuesOf flattens one key of
 * every entry into strings, so whole lists of ids or names can be compared at once.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QJsonArray>

namespace {
constexpr int kSuccess = 10000;

// Goes through QVariant so numeric and string values both become text. An entry that lacks the key
// yields an empty string instead of being skipped, so the result stays aligned with the entries.
QStringList valuesOf(const QJsonArray& entries, const char* key) {
    QStringList values;
    for (const QJsonValue& entry : entries) {
        values.append(entry.toObject().value(QLatin1String(key)).toVariant().toString());
    }
    return values;
}
} // namespace

using HomeEndpoints = DemoServiceTest;

TEST_F(HomeEndpoints, SectionsHoldSixGiftsFourActivitiesAndSixCoupons) {
    const auto banner = api(client, "/common/appIndexTopImage", {});
    ASSERT_EQ(banner.status(), kSuccess);
    EXPECT_EQ(banner.json().value("guide_pics").toArray().size(), 3);

    const auto gifts = api(client, "/common/appIndexSixGift", {});
    ASSERT_EQ(gifts.status(), kSuccess);
    EXPECT_EQ(gifts.json().value("promotion").toString(), "每天10点准时开抢");
    const QJsonArray products = gifts.json().value("product_list").toArray();
    ASSERT_EQ(products.size(), 6);
    // QJsonObject::keys() returns keys sorted, so the expected list is alphabetical; the check
    // fails if any field is added or dropped.
    EXPECT_EQ(products.first().toObject().keys(),
              (QStringList{"index_pic_url", "name", "old_price", "price", "product_id"}));
    const auto coupons = api(client, "/common/appIndexSixTicket", {});
    EXPECT_EQ(coupons.json().value("product_list").toArray().size(), 6);
    // Only the two whole id lists are compared for inequality, so coupons that partly overlap the
    // gift products still pass.
    EXPECT_NE(valuesOf(coupons.json().value("product_list").toArray(), "product_id"),
              valuesOf(products, "product_id"));

    const auto activities = api(client, "/common/appIndexFourActivity", {});
    ASSERT_EQ(activities.status(), kSuccess);
    EXPECT_EQ(valuesOf(activities.json().value("activity_list").toArray(), "activity_id"),
              (QStringList{"4001", "4002", "4003", "4004"}));
}

TEST_F(HomeEndpoints, JobListsNewestFirstWholeFiveOrOneMerchants) {
    const auto all = api(client, "/job/getJobList", {});
    ASSERT_EQ(all.status(), kSuccess);
    const QJsonArray jobs = all.json().value("job_list").toArray();
    ASSERT_EQ(jobs.size(), 7);
    EXPECT_EQ(jobs.first().toObject().keys(),
              (QStringList{"buid", "id", "requirement", "shop_name", "updated_at"}));
    // Every neighbouring pair is compared, so updated_at must never rise down the list; equal
    // stamps are allowed.
    for (qsizetype index = 1; index < jobs.size(); ++index) {
        EXPECT_GE(jobs.at(index - 1).toObject().value("updated_at").toDouble(),
                  jobs.at(index).toObject().value("updated_at").toDouble());
    }
    const auto five = api(client, "/common/appIndexFiveJob", {});
    // The five-job section must be exactly the first five of the seven full-list ids, in the same
    // order.
    EXPECT_EQ(valuesOf(five.json().value("job_list").toArray(), "id"), valuesOf(jobs, "id").mid(0, 5));

    const auto merchant = api(client, "/job/getJobListByBuid", {{"buid", "2001"}});
    ASSERT_EQ(merchant.status(), kSuccess);
    const QStringList merchants = valuesOf(merchant.json().value("job_list").toArray(), "buid");
    EXPECT_FALSE(merchants.isEmpty());
    // The count of 2001 must equal the list size, which proves every returned job belongs to that
    // merchant; the isEmpty check stops an empty list from passing.
    EXPECT_EQ(merchants.count("2001"), merchants.size());
    EXPECT_EQ(api(client, "/job/getJobListByBuid", {}).status(), 10001);
    EXPECT_EQ(api(client, "/job/getJobListByBuid", {{"buid", "9999"}}).msg(), "商家不存在");
}

TEST_F(HomeEndpoints, CityListHoldsTheProvincesAndTheHotOnes) {
    // Uses a plain get on the full path rather than the api helper.
    const auto reply = client.get(QStringLiteral("/custom/v1/city/getCityList"));
    ASSERT_EQ(reply.status(), kSuccess);
    EXPECT_EQ(valuesOf(reply.json().value("hot_city").toArray(), "name"),
              (QStringList{"江苏", "浙江", "上海"}));
    const QStringList all = valuesOf(reply.json().value("all_city").toArray(), "name");
    EXPECT_EQ(all.mid(0, 4), (QStringList{"江苏", "浙江", "上海", "广东"}));
    EXPECT_FALSE(all.contains("南京"));
    // The first id is compared as text because valuesOf turns a numeric id into its string form.
    EXPECT_EQ(valuesOf(reply.json().value("all_city").toArray(), "id").first(), "10");
}
