/*
 * Walks the goods list screen the way a user would, against the demo service. The fixture wraps
 * SnatchGoodsViewController in a navigation controller inside a tab bar, shows it in a window and
 * waits for the first rows. The test then pages the list, switches segments, filters through the
 * category and area menus, and opens a product. Each step drives taps or drags through the driver
 * and then polls the screen's fetch state and product names, because replies arrive
 * asynchronously. Stored user, city and password are cleared around each test, so every run starts
 * logged out with the default city.
 */
#include "account/new_login_view_controller.h"
#include "goods/city_model.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "platform/kits/secret/secret_store.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "service/user_info_store.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The goods tab in a tab bar against the demo service, the city the home page stores by default.
class GoodsListEndToEnd : public ::testing::Test {
protected:
    // The service is started and the settings are pointed at it before any screen exists, so every
    // request the screen makes reaches the demo service.
    void SetUp() override {
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        // Old stores are removed first, so the default city saved next is the only city on disk.
        removeStores();
        ASSERT_TRUE(CityModel().saveCurrentCityWithCityInfo(CityModel::defaultCity()));
        _screen = ui::ViewController::create<SnatchGoodsViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_screen);
        _tabs = ui::ViewController::create<ui::TabBarController>();
        _tabs->setViewControllers({_navigation});
        _window = driver::showWindow(_tabs);
        // SetUp holds here until the first page is listed; every test starts from a filled list.
        ASSERT_TRUE(waitForRows());
    }
    void TearDown() override {
        // Any alert left behind by a failing step is dismissed with its "确定" button, one at a time
        // while any stays visible, before the window is destroyed.
        while (driver::visibleAlert()) {
            driver::tapAlertButton(QStringLiteral("确定"));
        }
        _window.reset();
        _tabs.reset();
        _navigation.reset();
        _screen.reset();
        removeStores();
    }
    static void removeStores() {
        QFile::remove(UserInfoStore::path());
        QFile::remove(CityModel::currentCityPath());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    // Both conditions are needed: rows from an earlier result can still be present while a new
    // fetch is running. Returns whether they held before the driver's wait gave up; settle runs
    // either way.
    [[nodiscard]] bool waitForRows() {
        const bool done = driver::waitFor([this] {
            return !_screen->isFetchingProductList() && _screen->tableView()->numberOfRowsInSection(0) > 0;
        });
        driver::settle();
        return done;
    }
    // Waits until the pictures on screen have arrived, so that the screenshots show them.
    void waitForPictures() {
        driver::settle();
        // loadsInFlight counts every request of the shared image loader, not only this screen's.
        EXPECT_TRUE(driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }));
        driver::settle();
    }
    [[nodiscard]] QStringList names() const {
        QStringList result;
        for (const QVariant& product : _screen->productListArray()) {
            result.append(product.toMap().value("name").toString());
        }
        return result;
    }
    // Taps the centre of the left half for index 0 and of the right half for any other index. For
    // a 300-wide control, index 1 lands at x 225.
    void tapSegment(int index) {
        ui::SegmentedControl* segments = _screen->segmentedControl();
        const QRectF bounds = segments->bounds();
        ASSERT_TRUE(
            driver::tapAt(segments, {bounds.width() * (index == 0 ? 0.25 : 0.75), bounds.height() / 2}));
    }
    // Jumps to the bottom first, then drags up 200 points from (160, 200), so the drag happens at
    // the list's end, where the test expects the next page to load.
    void pullAtBottom() {
        ui::TableView* list = _screen->tableView();
        list->setContentOffset(list->maximumContentOffset());
        const QPointF start(160, 200);
        list->beginDragging(start);
        list->dragTo(start + QPointF(0, -200));
        list->endDragging();
    }
    template <class Menu>
    void waitForColumn(const std::shared_ptr<Menu>& menu, ui::TableView* column, int rows) {
        ASSERT_NE(menu, nullptr);
        // Waits until the column lists at least rows rows, then settles so that the cells can be
        // tapped.
        ASSERT_TRUE(driver::waitFor([&] { return column->numberOfRowsInSection(0) >= rows; }));
        driver::settle();
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<SnatchGoodsViewController> _screen;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::shared_ptr<ui::TabBarController> _tabs;
    std::unique_ptr<ui::Window> _window;
};

} // namespace

// Both lists, paging, both menus and a product's detail, as a user goes through them.
TEST_F(GoodsListEndToEnd, BrowseFilterPageAndOpenAProduct) {
    // Running products of the stored province: a first page of ten, then the rest.
    EXPECT_EQ(names().size(), 10);
    // Ten rows with more still to come means that a second page exists.
    EXPECT_TRUE(_screen->hasMore());
    waitForPictures();
    driver::saveScreenshot(_window.get(), "goods-list-running");
    pullAtBottom();
    // After the pull the list holds twelve names: the second page adds two.
    ASSERT_TRUE(driver::waitFor([this] { return names().size() == 12; }));
    EXPECT_FALSE(_screen->hasMore());
    const QStringList all = names();
    // Turning the names into a set checks that the two pages did not repeat a product.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 12);

    // Upcoming ones, with their start times.
    tapSegment(1);
    // The wait also checks the type of the first visible cell, so it ends only once product cells
    // are on screen, not just when the fetch stops.
    ASSERT_TRUE(driver::waitFor([this] {
        const QList<ui::TableViewCell*> cells = _screen->tableView()->visibleCells();
        return !_screen->isFetchingProductList() && !cells.isEmpty() &&
               dynamic_cast<SnatchGoodsTableViewCell*>(cells.first()) != nullptr;
    }));
    // The list is scrolled back to its top so that the screenshot shows the head of the list.
    _screen->tableView()->setContentOffset({0, 0});
    waitForPictures();
    driver::saveScreenshot(_window.get(), "goods-list-upcoming");
    EXPECT_EQ(names().first(), "2D电影通兑券两张");

    // Categories: 美食 / 火锅烧烤 among the upcoming products of the province.
    SnatchGoodsFilterViews* filters = _screen->snatchGoodsFilterViews();
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    auto categories = _screen->wholeCategoryMenuViewController();
    waitForColumn(categories, categories->leftTableView(), 6);
    // Row 1 of the left column fills the right column with three rows; row 0 on the right then
    // picks the first sub-category.
    ASSERT_TRUE(driver::tap(categories->leftTableView()->cellForRowAtIndexPath({0, 1})));
    waitForColumn(categories, categories->rightTableView(), 3);
    driver::saveScreenshot(_window.get(), "goods-list-category-menu");
    ASSERT_TRUE(driver::tap(categories->rightTableView()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(driver::waitFor(
        [this] { return !_screen->isFetchingProductList() && names() == QStringList{"海鲜火锅四人餐"}; }));
    EXPECT_EQ(filters->snatchGoodsFilterViewLeft()->filterLabel()->text(), "火锅烧烤");

    // Back to every category, then an area: 南京 as a whole.
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    categories = _screen->wholeCategoryMenuViewController();
    waitForColumn(categories, categories->leftTableView(), 6);
    // Row 0 on the left returns to every category, which brings back a full first page of ten.
    ASSERT_TRUE(driver::tap(categories->leftTableView()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(
        driver::waitFor([this] { return !_screen->isFetchingProductList() && names().size() == 10; }));
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewMiddle()));
    auto areas = _screen->cityMenuViewController();
    waitForColumn(areas, areas->leftTableView(), 5);
    ASSERT_TRUE(driver::tap(areas->leftTableView()->cellForRowAtIndexPath({0, 1})));
    waitForColumn(areas, areas->rightTableView(), 4);
    driver::saveScreenshot(_window.get(), "goods-list-city-menu");
    ASSERT_TRUE(driver::tap(areas->rightTableView()->cellForRowAtIndexPath({0, 0})));
    ASSERT_TRUE(driver::waitFor([this] {
        return !_screen->isFetchingProductList() &&
               names() == QStringList{"2D电影通兑券两张", "海鲜火锅四人餐", "提拉米苏杯"};
    }));
    // The middle filter's label shows the name of the right-column row that was chosen.
    EXPECT_EQ(filters->snatchGoodsFilterViewMiddle()->filterLabel()->text(), "全市");

    // Following needs a login; a row opens the product's detail without the tab bar.
    ASSERT_TRUE(driver::tap(
        driver::findButton(_screen->tableView()->cellForRowAtIndexPath({0, 0}), "添加到关注日历")));
    ASSERT_TRUE(driver::waitFor(
        [this] { return dynamic_cast<NewLoginViewController*>(_navigation->topViewController()); }));
    // Pops without animation so that the list is on top at once; waitForRows then waits out any
    // fetch that follows.
    _navigation->popViewController(false);
    ASSERT_TRUE(waitForRows());
    ASSERT_TRUE(driver::tap(_screen->tableView()->cellForRowAtIndexPath({0, 1})));
    ASSERT_TRUE(driver::waitFor([this] {
        auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(_navigation->topViewController());
        return detail && !detail->productInfo().isEmpty();
    }));
    // The wait has already confirmed a detail screen on top, so the cast here needs no check.
    auto* detail = static_cast<SnatchGoodsDetailViewController*>(_navigation->topViewController());
    EXPECT_EQ(detail->productId(), "1023");
    EXPECT_EQ(detail->productInfo().value("name"), "海鲜火锅四人餐");
    // The pushed detail screen hides the tab bar.
    EXPECT_TRUE(_tabs->tabBar()->isHidden());
}
