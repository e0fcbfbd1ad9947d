/*
 * Contract tests of the service's general behaviour over HTTP: the version check, routing errors,
 * HTML pages, fixture pictures, fixture times relative to the start, the request log, a failed
 * start and the links between fixture files. LogCapture swaps in its own log sink for its lifetime
 * and puts the previous one back afterwards.
 */
#include "platform/foundation/log.h"
#include "tests/demo-service/demo_service_test_fixture.h"

#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// Collects the log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        // setLogSink answers the sink it replaces, which the destructor restores.
        _previous = foundation::setLogSink([this](const QString& line) { _lines.append(line); });
    }
    ~LogCapture() { foundation::setLogSink(_previous); }
    [[nodiscard]] QString text() const { return _lines.join(QLatin1Char('\n')); }

private:
    QStringList _lines;
    foundation::LogSink _previous;
};

} // namespace

using ServiceContract = DemoServiceTest;

TEST_F(ServiceContract, VersionCheckOffersANewerReleaseOnly) {
    // An older version is offered the release, a request with the release's own version gets none,
    // an unknown os_type gets none, and a missing os_type is refused with 10001.
    const QJsonObject older =
        api(client, "/common/getAppUpdate", {{"os_type", "1"}, {"os_version", "2.1.7"}}).json();
    EXPECT_EQ(older.value("status").toInt(), 10000);
    const QJsonObject release = older.value("new_version").toObject();
    for (const char* key : {"os_version", "name", "content", "dlurl"}) {
        EXPECT_TRUE(release.value(key).isString()) << key;
    }
    EXPECT_TRUE(release.value("dlurl").toString().startsWith(service.origin()));

    const QJsonObject same = api(client, "/common/getAppUpdate",
                                 {{"os_type", "1"}, {"os_version", release.value("os_version").toString()}})
                                 .json();
    EXPECT_EQ(same.value("status").toInt(), 10000);
    EXPECT_FALSE(same.contains("new_version"));
    EXPECT_FALSE(api(client, "/common/getAppUpdate", {{"os_type", "9"}, {"os_version", "1.0"}})
                     .json()
                     .contains("new_version"));
    EXPECT_EQ(api(client, "/common/getAppUpdate", {{"os_version", "2.1.7"}}).status(), 10001);
}

TEST_F(ServiceContract, UnknownPathsAndWrongMethods) {
    // Under /custom/v1 errors come at HTTP 200 with a status field: 10404 for an unknown path,
    // named in msg, and 10405 for a GET on a POST route. Elsewhere the HTTP status is a real 404,
    // with the same JSON status.
    const auto unknownApi = api(client, "/user/nothingHere", {});
    EXPECT_EQ(unknownApi.httpStatus, 200);
    EXPECT_EQ(unknownApi.status(), 10404);
    EXPECT_TRUE(unknownApi.msg().contains("/custom/v1/user/nothingHere"));

    const auto getOnPost = client.get("/custom/v1/user/login?phone=1&password=2");
    EXPECT_EQ(getOnPost.httpStatus, 200);
    EXPECT_EQ(getOnPost.status(), 10405);

    const auto elsewhere = client.get("/no/such/page");
    EXPECT_EQ(elsewhere.httpStatus, 404);
    EXPECT_EQ(elsewhere.status(), 10404);
}

TEST_F(ServiceContract, ProductPageAndSharePages) {
    const auto detail = client.get("/custom/v1/product/getProductDetail/1001");
    EXPECT_EQ(detail.httpStatus, 200);
    EXPECT_TRUE(detail.contentType.startsWith("text/html"));
    const QString html = QString::fromUtf8(detail.body);
    EXPECT_TRUE(html.contains("双人麻辣火锅套餐"));
    // The page refers to its pictures by absolute URLs on the service's origin.
    EXPECT_TRUE(html.contains(service.origin() + "/images/product/1001-2.png"));

    EXPECT_TRUE(
        QString::fromUtf8(client.get("/activity/product/getByID/1001").body).contains("双人麻辣火锅套餐"));
    EXPECT_TRUE(
        QString::fromUtf8(client.get("/activity/activity/getByID/4001").body).contains("周末去平江路喝咖啡"));

    // Unknown ids and ids that are not numbers all give HTTP 404.
    for (const char* path :
         {"/custom/v1/product/getProductDetail/9999", "/custom/v1/product/getProductDetail/a%20b",
          "/activity/product/getByID/9999", "/activity/activity/getByID/x"}) {
        EXPECT_EQ(client.get(path).httpStatus, 404) << path;
    }
}

TEST_F(ServiceContract, PicturesOfTheFixturesAreServed) {
    const auto product = client.get("/images/product/1001.png");
    EXPECT_EQ(product.httpStatus, 200);
    EXPECT_EQ(product.contentType, "image/png");
    // The images are decoded to check that they are real pictures of the fixture sizes.
    EXPECT_EQ(QImage::fromData(product.body).size(), QSize(400, 400));
    EXPECT_EQ(QImage::fromData(client.get("/images/banner/1.png").body).size(), QSize(640, 260));
    EXPECT_EQ(client.get("/images/product/424242.png").httpStatus, 404);
}

TEST_F(ServiceContract, FixtureTimesAreRelativeToTheStart) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    int running = 0;
    int upcoming = 0;
    for (const QJsonValue& product : service.service().state().fixtures.list("products", "products")) {
        const qint64 rushTime = product.toObject().value("rush_time").toInteger();
        // Every rush_time falls within the week before the current wall-clock time; the products
        // are then split into running (at or before now) and upcoming.
        ASSERT_GT(rushTime, now - 7 * 86400);
        (rushTime <= now ? running : upcoming)++;
    }
    EXPECT_GE(running, 3);
    EXPECT_GE(upcoming, 3);
}

TEST_F(ServiceContract, LogHasOneLinePerRequestAndNoSecrets) {
    LogCapture capture;
    const QString token = demoToken();
    // demoToken is the only other request, so it must produce the login line, which makes three
    // POST lines in all.
    api(client, "/user/dlogin", {{"phone", kDemoPhone}, {"access_token", token}});
    api(client, "/user/getMsgCode", {{"phone", "13912345678"}});
    // An escaped newline in the path must stay escaped in one log line, so it cannot forge a
    // second request line.
    client.get("/x%0AGET%20/forged");
    const QString log = capture.text();

    EXPECT_FALSE(log.contains(kDemoPassword));
    EXPECT_FALSE(log.contains(token));
    EXPECT_TRUE(log.contains("POST /custom/v1/user/login 200 status 10000"));
    EXPECT_TRUE(log.contains("POST /custom/v1/user/dlogin 200 status 10000"));
    // The SMS code is meant to be read from the log; the password and the token never appear
    // there.
    EXPECT_TRUE(log.contains("13912345678: verification code " + service.smsCode("13912345678")));
    EXPECT_EQ(log.count("POST /custom/v1/"), 3);
    EXPECT_TRUE(log.contains("GET /x%0AGET%20/forged 404"));
}

TEST(DemoServiceStart, RefusesAFolderWithoutFixtures) {
    QTemporaryDir empty;
    demo::ServiceConfig config;
    config.dataFolder = empty.path();
    config.formApiSecret = "secret";
    demo::DemoService service(config);
    QString error;
    // A folder with no fixtures makes start fail, with an error that names the folder.
    EXPECT_FALSE(service.start(&error));
    EXPECT_TRUE(error.contains(empty.path()));
}

// Later screens follow ids from one fixture file into another; a dangling one would show as a
// broken page rather than as a fault here.
TEST_F(ServiceContract, FixtureReferencesResolve) {
    const demo::Fixtures& fixtures = service.service().state().fixtures;
    const auto exists = [&fixtures](const char* file, const char* list, const char* key,
                                    const QJsonValue& id) {
        // An id resolves when findById answers a non-empty object.
        return !fixtures.findById(file, list, key, demo::idText(id)).isEmpty();
    };
    const auto categories = fixtures.file("categories");
    const auto hasCategory = [&categories](const QJsonValue& big, const QJsonValue& small) {
        for (const QJsonValue& entry :
             categories.value("small_cat").toObject().value(big.toString()).toArray()) {
            if (entry.toObject().value("id") == small) {
                return true;
            }
        }
        return false;
    };
    for (const QJsonValue& value : fixtures.list("products", "products")) {
        const QJsonObject product = value.toObject();
        const QString id = demo::idText(product.value("product_id"));
        EXPECT_TRUE(exists("merchants", "merchants", "buid", product.value("buid"))) << id.toStdString();
        EXPECT_TRUE(exists("cities", "cities", "id", product.value("city_id"))) << id.toStdString();
        EXPECT_TRUE(hasCategory(product.value("bcat_id"), product.value("scat_id"))) << id.toStdString();
        if (product.contains("job_id")) {
            EXPECT_TRUE(exists("jobs", "jobs", "id", product.value("job_id"))) << id.toStdString();
        }
    }
    for (const QJsonValue& job : fixtures.list("jobs", "jobs")) {
        EXPECT_TRUE(exists("merchants", "merchants", "buid", job.toObject().value("buid")));
    }
    for (const QJsonValue& activity : fixtures.list("activities", "activities")) {
        for (const QJsonValue& item : activity.toObject().value("activity_item").toArray()) {
            // Only items of itype 1 refer to products.
            if (item.toObject().value("itype").toInt() == 1) {
                EXPECT_TRUE(
                    exists("products", "products", "product_id", item.toObject().value("product_id")));
            }
        }
    }
    for (const QJsonValue& value : fixtures.list("follows", "follows")) {
        for (const QJsonValue& productId : value.toObject().value("product_ids").toArray()) {
            EXPECT_TRUE(exists("products", "products", "product_id", productId));
        }
    }
    QSet<int> states;
    for (const QJsonValue& value : fixtures.list("orders", "orders")) {
        const QJsonObject order = value.toObject();
        states.insert(order.value("status").toInt());
        for (const QJsonValue& item : order.value("detail").toArray()) {
            EXPECT_TRUE(exists("products", "products", "product_id", item.toObject().value("product_id")));
        }
    }
    // The fixture orders cover exactly these five status values.
    EXPECT_EQ(states, (QSet<int>{50001, 50002, 50003, 50006, 50007}));
}
