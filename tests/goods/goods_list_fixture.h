/*
 * Test fixture for the goods list screen, backed by a stub server. SetUp points the service host
 * at the stub server, deletes the stored user and city files and installs default replies for the
 * city, category and product-list endpoints. A test may adjust replies or sign in, then calls
 * open() to show SnatchGoodsViewController inside a navigation controller and a window. The
 * helpers read back recorded requests, row texts and alerts. TearDown dismisses alerts, releases
 * the objects and deletes the files again.
 */
#pragma once

#include "goods/city_model.h"
#include "goods/snatch_goods_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// The goods list as the second tab's root in its navigation controller, the service pointed at a
// stub server, nobody signed in and no city stored.
class GoodsListTest : public ::testing::Test {
protected:
    // Prefix joined to every endpoint by path(); for example, path("/category/getBigCat") gives
    // "/custom/v1/category/getBigCat".
    static constexpr auto kApi = "/custom/v1";

    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        // Deleting these files before each test means no sign-in or city from an earlier test
        // carries over.
        QFile::remove(UserInfoStore::path());
        QFile::remove(CityModel::currentCityPath());
        reply(
            "/city/getSubCityList",
            R"({"status":10000,"msg":"ok","all_city":[{"id":"101","name":"南京"},{"id":"102","name":"苏州"}]})");
        reply("/category/getBigCat", R"({"status":10000,"msg":"ok","big_cat":[{"id":"1","name":"美食"},
                                        {"id":"2","name":"丽人"}]})");
        reply("/category/getSmallCat",
              R"({"status":10000,"msg":"ok","small_cat":[{"id":"11","name":"火锅烧烤"},
                                          {"id":"12","name":"甜品蛋糕"}]})");
        // The default product list is one page with products 1 and 2 and has_more false, so a test
        // wanting paging must replace or queue replies before open().
        reply("/product/getProductList", page({product(1), product(2)}, false));
    }

    void TearDown() override {
        // Taps 确定 until no alert is visible, so a stack of alerts is fully dismissed before the
        // screen goes away.
        while (driver::visibleAlert()) {
            driver::tapAlertButton(QStringLiteral("确定"));
        }
        // Releases the objects in the reverse of the order open() creates them.
        window.reset();
        navigation.reset();
        screen.reset();
        // Deleted again so files written during this test do not reach the next one.
        QFile::remove(UserInfoStore::path());
        QFile::remove(CityModel::currentCityPath());
    }

    static QString path(const char* endpoint) { return QLatin1String(kApi) + QLatin1String(endpoint); }
    void reply(const char* endpoint, const QByteArray& json) { server.setJsonReply(path(endpoint), json); }
    void queue(const char* endpoint, const QByteArray& json, int delayMilliseconds = 0) {
        // The delay lets a test hold an answer back, for example to act while a request is still
        // in flight.
        teststub::StubReply answer = teststub::StubReply::json(json);
        answer.delayMilliseconds = delayMilliseconds;
        server.queueReply(path(endpoint), answer);
    }
    [[nodiscard]] QList<teststub::RecordedRequest> requestsTo(const char* endpoint) const {
        return server.requestsTo(path(endpoint));
    }
    // Waits for the `count`th request to the endpoint and answers its fields.
    [[nodiscard]] QMultiMap<QString, QString> waitForRequest(const char* endpoint, qsizetype count) {
        // EXPECT_TRUE records a failure but does not stop the test, so the size check below is
        // still needed.
        EXPECT_TRUE(driver::waitFor([&] { return requestsTo(endpoint).size() >= count; })) << endpoint;
        const auto requests = requestsTo(endpoint);
        // An empty map on timeout avoids indexing past the recorded requests.
        if (requests.size() < count) {
            return {};
        }
        // count is 1-based: count 2 reads requests.at(1).
        const teststub::RecordedRequest& request = requests.at(count - 1);
        // GET requests carry their fields in the query; any other method is read from the form
        // body.
        return request.method == "GET" ? request.queryFields : request.formFields;
    }

    static QJsonObject product(int id, const QJsonObject& extra = {}) {
        QJsonObject entry{{"product_id", id},
                          {"name", QStringLiteral("商品%1").arg(id)},
                          {"price", 9.9},
                          {"old_price", 20},
                          {"index_pic_url", QStringLiteral("http://127.0.0.1:1/images/%1.png").arg(id)},
                          {"rush_time", 1772436605},
                          {"sale_count", 3},
                          {"total_count", 10}};
        // QJsonObject::insert replaces existing keys, so product(3, {{"price", 1}}) keeps every
        // default except a price of 1.
        for (auto it = extra.begin(); it != extra.end(); ++it) {
            entry.insert(it.key(), it.value());
        }
        return entry;
    }
    static QByteArray page(const QList<QJsonObject>& products, bool hasMore) {
        QJsonArray list;
        for (const QJsonObject& entry : products) {
            list.append(entry);
        }
        return QJsonDocument(
                   QJsonObject{
                       {"status", 10000}, {"msg", "ok"}, {"product_list", list}, {"has_more", hasMore}})
            .toJson(QJsonDocument::Compact);
    }

    static void signIn(const QString& token) {
        APIModel model;
        model.generateUserInfo();
        model.saveUserInfoWithInfoDict({{"accessToken", token}, {"userIsLogin", true}});
    }

    // Shows the list and waits until the first page's rows are there.
    void open() {
        screen = ui::ViewController::create<SnatchGoodsViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(screen);
        window = driver::showWindow(navigation);
        // Because ASSERT_TRUE only returns from open() on failure, the calling test keeps running
        // unless it checks for fatal failures.
        ASSERT_TRUE(waitUntilIdle());
    }
    // Returns whether fetching stopped before the wait timed out; settle() runs in either case.
    [[nodiscard]] bool waitUntilIdle() {
        const bool idle = driver::waitFor([this] { return !screen->isFetchingProductList(); });
        driver::settle();
        return idle;
    }

    [[nodiscard]] ui::TableView* table() const { return screen->tableView(); }
    [[nodiscard]] ui::TableViewCell* cellAt(ui::TableView* tableView, int row) const {
        return tableView->cellForRowAtIndexPath({0, row});
    }
    [[nodiscard]] QString filterText(SnatchGoodsView* button) const { return button->filterLabel()->text(); }
    [[nodiscard]] QStringList rowTexts(ui::TableView* tableView) const {
        QStringList texts;
        for (int row = 0; row < tableView->numberOfRowsInSection(0); ++row) {
            ui::TableViewCell* cell = cellAt(tableView, row);
            // An empty string for a row without a cell keeps each index equal to its row number.
            texts.append(cell ? cell->textLabel()->text() : QString());
        }
        return texts;
    }
    [[nodiscard]] QStringList productNames() const {
        QStringList names;
        for (const QVariant& entry : screen->productListArray()) {
            names.append(entry.toMap().value("name").toString());
        }
        return names;
    }
    // Drags the list up past its end, as a finger does, and lets go.
    void pullAtBottom() {
        ui::TableView* list = table();
        // Starting at the maximum offset means the upward drag that follows pulls the list past
        // its end.
        list->setContentOffset(list->maximumContentOffset());
        const QPointF start(160, 200);
        list->beginDragging(start);
        // The finger moves to 100 and then 200 points above its start point.
        for (double step : {-100.0, -200.0}) {
            list->dragTo(start + QPointF(0, step));
        }
        list->endDragging();
    }
    [[nodiscard]] QString takeAlertMessage() {
        // Returning a readable marker instead of reading a null alert lets a comparison fail
        // cleanly.
        if (!driver::waitFor([] { return driver::visibleAlert() != nullptr; })) {
            return QStringLiteral("<no alert>");
        }
        const QString message = driver::visibleAlert()->message();
        driver::tapAlertButton(QStringLiteral("确定"));
        return message;
    }

    teststub::StubServer server;
    std::shared_ptr<SnatchGoodsViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};
