/*
 * Drives the home page and its city list against a stub server, taking the location from the
 * settings. The fixture clears the stored city and leftover alerts, points the service host at the
 * stub, installs canned replies for the city list and the home page's job block, and captures log
 * lines. openCityList builds home, navigation and window, waits for the job block and then for the
 * pushed list and its request. The tests check the sections, what a tapped row stores and shows on
 * the home button, the locating row, and a refused reply.
 */
#include "goods/city_list_view_controller.h"
#include "goods/city_model.h"
#include "goods/home_view_controller.h"
#include "platform/foundation/log.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The entries cover the matching rules: id 10 appears in both lists, id 99 has no name, "江苏" comes
// before "江苏省", and 安徽 carries nulls inside nested areas. The name-less entry is never matched,
// since the unmatched province expects id "0" rather than "99".
constexpr auto kCityList = R"({"status":10000,"msg":"ok",
    "hot_city":[{"id":"30","name":"上海","pinyin":"shanghai"},{"id":"10","name":"江苏"}],
    "all_city":[{"id":"10","name":"江苏"},{"id":"99"},{"id":"20","name":"浙江"},{"id":"11","name":"江苏省"},
                {"id":"30","name":"上海","pinyin":"shanghai"},
                {"id":"40","name":"安徽","pinyin":null,"areas":[{"id":"401","name":null}]}]})";

// Nanjing, which the location stand-in places in 江苏省.
constexpr double kNanjingLatitude = 32.06;
constexpr double kNanjingLongitude = 118.79;

// The home page with the city list pushed from its city button; the service is a stub server and
// the location comes from the settings.
class CityListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftover alerts are dismissed first, so none from an earlier case covers the taps of
        // this one.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        // Without a stored city, the home page starts from the default 江苏 and writes it.
        QFile::remove(CityModel::currentCityPath());
        // The host is set before any page is created, so that every request goes to the stub.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        setLocation(kNanjingLatitude, kNanjingLongitude);
        server.clearRequests();
        log.clear();
        // Lines are kept in the log field, which the log tests search.
        foundation::setLogSink([this](const QString& line) { log.append(line); });
        server.setJsonReply(QStringLiteral("/custom/v1/city/getCityList"), kCityList);
        // The home page's job block would show an alert over the page without a reply.
        server.setJsonReply(QStringLiteral("/custom/v1/common/appIndexFiveJob"),
                            R"({"status":10000,"job_list":[{"id":1,"buid":2,"requirement":"服务员"}]})");
    }
    void TearDown() override {
        // The sink is cleared before the fixture goes away, because the lambda captures this.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        foundation::setLogSink({});
        setLocation({}, {});
        window.reset();
        navigation.reset();
        home.reset();
        // The stored city is removed again, so the next test starts from the default.
        QFile::remove(CityModel::currentCityPath());
    }
    // Invalid QVariants clear the location, which leaves the first section on "定位中...".
    static void setLocation(const QVariant& latitude, const QVariant& longitude) {
        foundation::Settings::shared().setValue(QStringLiteral("location/latitude"), latitude);
        foundation::Settings::shared().setValue(QStringLiteral("location/longitude"), longitude);
    }

    // Opens the home page, taps its city button and waits for the list's reply.
    CityListViewController* openCityList() {
        // Answers nullptr if either wait times out, so callers assert on the result before using
        // it.
        home = ui::ViewController::create<HomeViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(home);
        window = driver::showWindow(navigation);
        // The job block's reply is in first, so no request of the page outlives the test.
        if (!driver::waitFor([this] {
                return home->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 1;
            })) {
            return nullptr;
        }
        driver::tap(home->leftBarView());
        // Waits until both the pushed screen and its request have reached the stub, then lets
        // pending events run.
        if (!driver::waitFor([this] {
                return cityList() != nullptr && !server.requestsTo("/custom/v1/city/getCityList").isEmpty();
            })) {
            return nullptr;
        }
        driver::settle();
        return cityList();
    }
    [[nodiscard]] CityListViewController* cityList() const {
        // Gives nullptr while the home page is still on top.
        return dynamic_cast<CityListViewController*>(navigation->topViewController());
    }
    [[nodiscard]] ui::TableViewCell* row(int section, int index) const {
        // Gives nullptr for a row that has no cell.
        return cityList()->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(index, section));
    }
    // Taps a row, and answers whether the screen closed.
    bool choose(int section, int index) {
        driver::tap(row(section, index));
        driver::settle();
        // Tapping a city pops the list, so home being on top again means the screen closed.
        return navigation->topViewController() == home.get();
    }

    // Members are destroyed in reverse order, so the window and pages go before the log and the
    // stub server, and the server outlives every request the pages made.
    teststub::StubServer server;
    QStringList log;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(CityListTest, TheHomePageStoresTheDefaultCityOnceAndShowsTheStoredOne) {
    home = ui::ViewController::create<HomeViewController>();
    home->loadViewIfNeeded();
    EXPECT_EQ(home->leftBarView()->textLabel()->text(), "江苏");
    // Merely loading the home page writes the default city to the store.
    EXPECT_EQ(CityModel().loadCurrentCity(), (QVariantMap{{"name", "江苏"}, {"id", "10"}}));

    // A new page reads the stored city rather than the default.
    ASSERT_TRUE(CityModel().saveCurrentCityWithCityInfo({{"name", "浙江"}, {"id", "20"}}));
    auto again = ui::ViewController::create<HomeViewController>();
    again->loadViewIfNeeded();
    EXPECT_EQ(again->leftBarView()->textLabel()->text(), "浙江");
    EXPECT_EQ(CityModel().loadCurrentCity()->value("name"), "浙江");
    // Both pages' job blocks have their replies before the stub goes away.
    ASSERT_TRUE(driver::waitFor([&] {
        return home->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 1 &&
               again->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 1;
    }));
}

TEST_F(CityListTest, SectionsShowTheLocatedProvinceAndTheServiceLists) {
    CityListViewController* screen = openCityList();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), "城市列表");
    EXPECT_EQ(server.lastRequest().method, "GET");
    // The city list is fetched with a GET that carries no query fields.
    EXPECT_TRUE(server.lastRequest().queryFields.isEmpty());
    ASSERT_TRUE(driver::waitFor([screen] {
        return screen->locationProvince() == "江苏省" && screen->tableView()->numberOfSections() == 3;
    }));
    driver::settle();
    ui::TableView* table = screen->tableView();
    ASSERT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(screen->tableViewTitleForHeaderInSection(table, 0), "您的位置");
    EXPECT_EQ(screen->tableViewTitleForHeaderInSection(table, 1), "热门城市");
    EXPECT_EQ(screen->tableViewTitleForHeaderInSection(table, 2), "全部城市");
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(row(0, 0)->textLabel()->text(), "江苏省");
    EXPECT_EQ(row(1, 0)->textLabel()->text(), "上海");
    // Hot-city rows are 35 points high.
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 1)).height(), 35);
    // The located province reaches the log, the coordinate does not.
    EXPECT_TRUE(log.contains("reverse geo success."));
    for (const QString& line : log) {
        EXPECT_FALSE(line.contains("32.06") || line.contains("118.79")) << line.toStdString();
    }
}

// The home page's city button shows only a city that was stored.
TEST_F(CityListTest, AChoiceIsStoredToldToTheHomePageAndClosesTheList) {
    struct Case {
        const char* name;
        int section;
        int row;
        std::optional<QVariantMap> stored;
        QVariant latitude;
        // When false, a directory is made at the file's path, so the save fails.
        bool storeWritable = true;
    };
    const Case cases[] = {
        // The first entry of all cities whose name occurs in the province, not the hot list's.
        {"located province", 0, 0, QVariantMap{{"name", "江苏省"}, {"id", "10"}}, kNanjingLatitude},
        // Somewhere no entry's name occurs in: the id "0".
        {"unmatched province", 0, 0, QVariantMap{{"name", "广东省"}, {"id", "0"}}, 23.13},
        {"hot city with every key", 1, 0, QVariantMap{{"id", "30"}, {"name", "上海"}, {"pinyin", "shanghai"}},
         kNanjingLatitude},
        {"all cities", 2, 2, QVariantMap{{"id", "20"}, {"name", "浙江"}}, kNanjingLatitude},
        // A property list holds no null: nulls are stored as empty texts, as the login stores them.
        {"entry with nulls", 2, 5,
         QVariantMap{{"id", "40"},
                     {"name", "安徽"},
                     {"pinyin", ""},
                     {"areas", QVariantList{QVariantMap{{"id", "401"}, {"name", ""}}}}},
         kNanjingLatitude},
        // Nothing could be stored: the button keeps the city it showed.
        {"store not writable", 2, 2, std::nullopt, kNanjingLatitude, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets the fixture by hand, since the table runs inside a single test. Google
        // Test still calls TearDown once more at the end.
        TearDown();
        SetUp();
        if (!c.storeWritable) {
            ASSERT_TRUE(QDir().mkpath(CityModel::currentCityPath()));
        }
        // Nanjing's latitude is paired with its own longitude. The other latitude gets 113.26, the
        // pair that the unmatched-province case expects to resolve outside 江苏.
        setLocation(c.latitude, c.latitude == kNanjingLatitude ? kNanjingLongitude : 113.26);
        CityListViewController* screen = openCityList();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(driver::waitFor([screen] {
            // Waits until locating has finished and all three sections are in place.
            return screen->locationProvince() != "定位中..." && screen->tableView()->numberOfSections() == 3;
        }));
        driver::settle();
        const QString shownBefore = home->leftBarView()->textLabel()->text();
        ASSERT_TRUE(choose(c.section, c.row));
        // When the store is not writable, nothing is loaded and the button keeps the city it
        // showed before.
        EXPECT_EQ(CityModel().loadCurrentCity(), c.stored);
        EXPECT_EQ(home->leftBarView()->textLabel()->text(),
                  c.stored ? c.stored->value("name").toString() : shownBefore);
        // Removes the directory that the unwritable case made, which QFile::remove in SetUp cannot
        // delete. This call has no effect on the plain file.
        QDir(CityModel::currentCityPath()).removeRecursively();
        // A new city sends no home request again.
        EXPECT_EQ(server.requestsTo("/custom/v1/common/appIndexSixGift").size(), 1);
    }
}

TEST_F(CityListTest, TheLocatingRowCannotBeChosen) {
    // With no location the first row stays on "定位中...". Tapping it neither closes the screen nor
    // changes the stored default.
    setLocation({}, {});
    CityListViewController* screen = openCityList();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver::waitFor([screen] { return screen->tableView()->numberOfSections() == 3; }));
    driver::settle();
    EXPECT_EQ(row(0, 0)->textLabel()->text(), "定位中...");
    EXPECT_FALSE(choose(0, 0));
    EXPECT_EQ(navigation->topViewController(), screen);
    EXPECT_EQ(CityModel().loadCurrentCity(), (QVariantMap{{"name", "江苏"}, {"id", "10"}}));
    EXPECT_EQ(home->leftBarView()->textLabel()->text(), "江苏");
}

TEST_F(CityListTest, ARefusedListShowsItsMessageAndNoRows) {
    server.setJsonReply(QStringLiteral("/custom/v1/city/getCityList"),
                        R"({"status":10002,"msg":"城市列表暂不可用"})");
    CityListViewController* screen = openCityList();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->title(), "提示");
    EXPECT_EQ(driver::visibleAlert()->message(), "城市列表暂不可用");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
}
