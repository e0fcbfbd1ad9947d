/*
 * Checks the demo service's catalog endpoints against its seeded data: the area tree under a city
 * id, the two levels of categories, and the paged product list with its filters, ordering and
 * refusals. Requests go through the fixture's client, either as GETs that getApi prefixes with
 * "/custom/v1" or as form calls through api, whose replies give a status, a message and the JSON
 * body. allPages walks the product list from page 0 until has_more is false, so the tests compare
 * whole result sets rather than single pages.
 */
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

namespace {
constexpr int kSuccess = 10000;
constexpr auto kJiangsu = "10";

// Keeps the entries' order, so comparing the result with a QStringList checks order as well as
// content; an entry without a "name" string adds an empty string.
QStringList namesOf(const QJsonArray& entries) {
    QStringList names;
    for (const QJsonValue& entry : entries) {
        names.append(entry.toObject().value("name").toString());
    }
    return names;
}
} // namespace

class CatalogEndpoints : public DemoServiceTest {
protected:
    ServiceClient::Response getApi(const QString& pathAndQuery) {
        return client.get(QStringLiteral("/custom/v1") + pathAndQuery);
    }

    // Every page of a list until has_more is false; fails the test on a refusal.
    QList<QJsonObject> allPages(QMap<QString, QString> fields, int* pages = nullptr) {
        QList<QJsonObject> products;
        // At most 20 pages are read; if has_more were still true after that, the loop ends without
        // setting *pages, which the caller then sees unchanged.
        for (int page = 0; page < 20; ++page) {
            fields.insert("page_id", QString::number(page));
            const auto reply = api(client, "/product/getProductList", fields);
            // A failed expectation does not stop the loop; a reply without has_more reads as false
            // below, so the walk ends on it.
            EXPECT_EQ(reply.status(), kSuccess) << reply.msg().toStdString();
            for (const QJsonValue& product : reply.json().value("product_list").toArray()) {
                products.append(product.toObject());
            }
            if (!reply.json().value("has_more").toBool()) {
                // pages counts the pages read: has_more false on page_id 1 gives 2.
                if (pages != nullptr) {
                    *pages = page + 1;
                }
                break;
            }
        }
        return products;
    }
};

// An area with nothing under it (1011) succeeds with an empty list, while an unknown id is refused
// with 10004 and its message, and a missing city_id with 10001.
TEST_F(CatalogEndpoints, SubCitiesAreTheAreasDirectlyUnderACity) {
    const auto province = getApi("/city/getSubCityList?city_id=10");
    ASSERT_EQ(province.status(), kSuccess);
    EXPECT_EQ(namesOf(province.json().value("all_city").toArray()),
              (QStringList{"南京", "苏州", "无锡", "常州"}));
    EXPECT_EQ(namesOf(getApi("/city/getSubCityList?city_id=101").json().value("all_city").toArray()),
              (QStringList{"玄武区", "秦淮区", "鼓楼区"}));
    const auto district = getApi("/city/getSubCityList?city_id=1011");
    EXPECT_EQ(district.status(), kSuccess);
    EXPECT_TRUE(district.json().value("all_city").toArray().isEmpty());

    const auto unknown = getApi("/city/getSubCityList?city_id=0");
    EXPECT_EQ(unknown.status(), 10004);
    EXPECT_EQ(unknown.msg(), "城市不存在");
    EXPECT_EQ(getApi("/city/getSubCityList").status(), 10001);
}

// Unlike an unknown city, an unknown first-level category is no error: bcat_id 99 succeeds with an
// empty small_cat list.
TEST_F(CatalogEndpoints, CategoriesComeInTwoLevels) {
    const QJsonArray big = getApi("/category/getBigCat").json().value("big_cat").toArray();
    ASSERT_GE(big.size(), 5);
    EXPECT_EQ(big.first().toObject().value("name"), "美食");
    EXPECT_EQ(namesOf(getApi("/category/getSmallCat?bcat_id=1").json().value("small_cat").toArray()),
              (QStringList{"火锅烧烤", "甜品蛋糕", "咖啡茶饮"}));
    const auto unknown = getApi("/category/getSmallCat?bcat_id=99");
    EXPECT_EQ(unknown.status(), kSuccess);
    EXPECT_TRUE(unknown.json().value("small_cat").toArray().isEmpty());
}

// The default province has more than a page of running and of upcoming products; pages neither
// repeat nor lose one, and each state is ordered by its start.
TEST_F(CatalogEndpoints, ProductListPagesThroughRunningAndUpcomingProducts) {
    // The clock is read once for both walks: running products may start at most 5 s after this
    // reading, upcoming ones strictly after it.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString state : {"1", "2"}) {
        int pages = 0;
        const QList<QJsonObject> products = allPages(
            {{"cat", "0"}, {"sort_id", "0"}, {"city_id", kJiangsu}, {"trigger_status", state}}, &pages);
        EXPECT_GE(pages, 2) << state.toStdString();
        QSet<int> ids;
        // Running products ("1") must come latest start first and upcoming ones ("2") soonest
        // first, so previous starts at the far end of each order: a first running start of 500
        // passes against the maximum, and the next must then be at most 500.
        qint64 previous = state == "1" ? std::numeric_limits<qint64>::max() : 0;
        for (const QJsonObject& product : products) {
            for (const char* key : {"product_id", "name", "price", "old_price", "index_pic_url", "rush_time",
                                    "sale_count", "total_count"}) {
                EXPECT_TRUE(product.contains(key)) << key;
            }
            ids.insert(product.value("product_id").toInt());
            const qint64 start = product.value("rush_time").toInteger();
            if (state == "1") {
                EXPECT_LE(start, now + 5);
                EXPECT_LE(start, previous);
            } else {
                EXPECT_GT(start, now);
                EXPECT_GE(start, previous);
            }
            previous = start;
        }
        // A product listed on two pages would count once in the set, leaving it smaller than the
        // list.
        EXPECT_EQ(ids.size(), products.size());
    }
}

// Each case walks every page of its filter and compares the set of product ids, so neither order
// nor paging matters; an empty expected set checks that a filter matching nothing still succeeds
// on every page.
TEST_F(CatalogEndpoints, ProductListFiltersByAreaAndCategory) {
    struct Case {
        QMap<QString, QString> filter;
        QSet<int> expected;
    };
    const QList<Case> cases = {
        // Nanjing and its districts; a district alone.
        {{{"city_id", "101"}, {"trigger_status", "1"}}, {1001, 1002, 1005, 1015, 1016, 1017, 1022}},
        {{{"city_id", "1011"}, {"trigger_status", "2"}}, {1023}},
        // A first-level category alone, then with a second-level one.
        {{{"city_id", "10"}, {"trigger_status", "1"}, {"bcat_id", "1"}, {"scat_id", "0"}},
         {1001, 1002, 1015, 1016, 1017}},
        {{{"city_id", "10"}, {"trigger_status", "1"}, {"bcat_id", "1"}, {"scat_id", "11"}}, {1001, 1015}},
        {{{"city_id", "30"}, {"trigger_status", "1"}, {"bcat_id", "5"}, {"scat_id", "51"}}, {}},
    };
    for (const Case& test : cases) {
        QSet<int> ids;
        for (const QJsonObject& product : allPages(test.filter)) {
            ids.insert(product.value("product_id").toInt());
        }
        // Only city_id is streamed, and two cases share city 10, so telling those apart on failure
        // rests on the printed sets.
        EXPECT_EQ(ids, test.expected) << test.filter.value("city_id").toStdString();
    }
}

// page_id, city_id and trigger_status are each required: dropping any one gives 10001. A page past
// the data is no error: page 50 succeeds with an empty list and has_more false, the reply on which
// allPages stops.
TEST_F(CatalogEndpoints, ProductListRefusesWhatItCannotServe) {
    const QMap<QString, QString> good{{"page_id", "0"}, {"city_id", kJiangsu}, {"trigger_status", "1"}};
    for (const char* key : {"page_id", "city_id", "trigger_status"}) {
        QMap<QString, QString> fields = good;
        fields.remove(key);
        EXPECT_EQ(api(client, "/product/getProductList", fields).status(), 10001) << key;
    }
    QMap<QString, QString> badPage = good;
    badPage.insert("page_id", "-1");
    EXPECT_EQ(api(client, "/product/getProductList", badPage).msg(), "页码无效");
    QMap<QString, QString> badState = good;
    badState.insert("trigger_status", "3");
    EXPECT_EQ(api(client, "/product/getProductList", badState).msg(), "抢购状态无效");
    QMap<QString, QString> pastTheEnd = good;
    pastTheEnd.insert("page_id", "50");
    const auto empty = api(client, "/product/getProductList", pastTheEnd);
    EXPECT_EQ(empty.status(), kSuccess);
    EXPECT_TRUE(empty.json().value("product_list").toArray().isEmpty());
    EXPECT_FALSE(empty.json().value("has_more").toBool());
}
