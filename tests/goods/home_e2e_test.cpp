/*
 * Runs the home page end to end against a demo service started by the fixture. SetUp points the
 * settings at that service, clears the stored city, and sets a location in Jiangsu. It then shows
 * the home page as a navigation root and waits until every section has filled. Each test taps a
 * tile, bar item or row, waits with waitForScreen for the pushed screen, checks it, and goes back
 * with goBack. difference compares a shown picture with the served one so that scaling alone does
 * not count as a change.
 */
#include "goods/city_list_view_controller.h"
#include "goods/city_model.h"
#include "goods/home_view_controller.h"
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/kits/qr/qr_code_encoder.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "widgets/delete_line_label.h"
#include "widgets/menu_bar_view.h"
#include "widgets/orange_navigation_bar.h"

#include <QFile>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The mean difference of the pictures' channels, 0 to 255, with `other` scaled to the size of `shown`;
// pictures that differ only by how they were scaled stay below kSamePicture.
constexpr double kSamePicture = 12;

// A null shown picture counts as 255, the largest difference. Otherwise `other` is scaled to the
// shown size, and the per-channel differences are averaged. For example, if every pixel differs by
// 30 in red only, the mean is 30/3 = 10, which is below kSamePicture.
double difference(const QImage& shown, const QImage& other) {
    if (shown.isNull()) {
        return 255;
    }
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = other.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_RGB32);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    }
    return total / (3.0 * a.width() * a.height());
}

// The home page as the first tab's root, against the demo service.
class HomeEndToEnd : public ::testing::Test {
protected:
    // Failing asserts here stop the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(service.started()) << service.error().toStdString();
        service.pointSettingsHere();
        // Without a stored city, the home page takes its city from the location.
        QFile::remove(CityModel::currentCityPath());
        // The location stand-in places Nanjing in 江苏省.
        setLocation(32.06, 118.79);
        page = ui::ViewController::create<HomeViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(page);
        styleOrangeNavigationBar(navigation->navigationBar());
        window = driver::showWindow(navigation);
        // Waits for six gifts, six tickets, four activities, five recruit rows and the top images.
        ASSERT_TRUE(driver::waitFor([this] {
            return page->appIndexSixGiftModel()->productListCount() == 6 &&
                   page->appIndexSixTicketModel()->ticketCount() == 6 &&
                   page->appIndexFourActivityModel()->activityListCount() == 4 &&
                   page->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 5 &&
                   page->topImageArray().has_value();
        }));
        driver::settle();
    }
    // Resets the window first, then navigation, then the page, and clears the location and the
    // stored city so the next test starts alike.
    void TearDown() override {
        window.reset();
        navigation.reset();
        page.reset();
        setLocation({}, {});
        QFile::remove(CityModel::currentCityPath());
    }
    static void setLocation(const QVariant& latitude, const QVariant& longitude) {
        foundation::Settings::shared().setValue(QStringLiteral("location/latitude"), latitude);
        foundation::Settings::shared().setValue(QStringLiteral("location/longitude"), longitude);
    }

    // Returns null on timeout so callers can assert; otherwise it settles before handing back the
    // top screen.
    template <class Screen> Screen* waitForScreen() {
        if (!driver::waitFor(
                [this] { return dynamic_cast<Screen*>(navigation->topViewController()) != nullptr; })) {
            return nullptr;
        }
        driver::settle();
        return dynamic_cast<Screen*>(navigation->topViewController());
    }
    void goBack() {
        navigation->popViewController(false);
        driver::settle();
    }
    // Clamps the offset to the scroll range. For example, with content 2000 high and bounds 600
    // high, a view at 1800 scrolls only to 1400.
    void scrollTo(ui::View* view) {
        ui::ScrollView* scroll = page->scrollView();
        const double bottom = scroll->contentSize().height() - scroll->bounds().height();
        scroll->setContentOffset(
            QPointF(0, std::min(bottom, view->mapTo(page->contentView(), QPoint()).y() * 1.0)));
        driver::settle();
    }

    // The service must start before SetUp can point the settings at it.
    demo::testing::RunningDemoService service;
    std::shared_ptr<HomeViewController> page;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

// Checks the filled sections and that a gift, an activity and the recruit bar each open their
// screen.
TEST_F(HomeEndToEnd, SectionsFillAndTheirTapsOpenTheirScreens) {
    HomeImageView* firstGift = page->homeSnatchGoodsView()->homeImageViews_1()->homeImageView_1();
    EXPECT_EQ(firstGift->titleLabel()->text(), "双人麻辣火锅套餐");
    EXPECT_EQ(firstGift->moneyLabel()->text(), "￥99元");
    EXPECT_EQ(firstGift->oldMoneyLabel()->text(), "￥228元");
    EXPECT_EQ(page->homeSnatchGoodsView()->menuBarView()->detailLabel()->text(), "每天10点准时开抢");
    EXPECT_EQ(page->homeSnatchCouponView()->menuBarView()->detailLabel()->text(), "优惠券限时抢");
    EXPECT_EQ(page->numberOfItemsInCarousel(page->carouselView()), 3);
    // The product's own picture, as the service serves it, replaces the tile's placeholder.
    const QUrl pictureUrl(page->appIndexSixGiftModel()
                              ->productListItemAtIndex(0)
                              .value_or(QVariantMap())
                              .value("index_pic_url")
                              .toString());
    // Fetches the picture the service serves for the first gift, to compare with the tile.
    QImage served;
    net::ImageLoader::shared().loadImage(pictureUrl, {}, [&served](const QImage& image) { served = image; });
    ASSERT_TRUE(driver::waitFor([&] { return !served.isNull(); }));
    const QImage placeholder = ui::imageNamed(QStringLiteral("GiftImage")).toImage();
    // The placeholder must differ from the served picture, or the check below could pass before
    // the picture loads.
    EXPECT_GT(difference(placeholder, served), kSamePicture);
    EXPECT_TRUE(driver::waitFor(
        [&] { return difference(firstGift->imageView()->image().toImage(), served) < kSamePicture; }));
    driver::settle();
    driver::saveScreenshot(window.get(), "home-e2e-top");

    driver::tap(firstGift);
    auto* goods = waitForScreen<SnatchGoodsDetailViewController>();
    ASSERT_NE(goods, nullptr);
    // The first gift's product id in the demo data.
    EXPECT_EQ(goods->productId(), "1001");
    EXPECT_TRUE(goods->hidesBottomBarWhenPushed());
    goBack();

    HomeActivityView* activity = page->homeFourActivityView()->homeActivityViews_2()->homeActivityView_1();
    EXPECT_EQ(activity->titleLabel()->text(), "换个发型迎新年");
    scrollTo(page->homeFourActivityView());
    driver::saveScreenshot(window.get(), "home-e2e-middle");
    driver::tap(activity);
    auto* found = waitForScreen<FoundDetailViewController>();
    ASSERT_NE(found, nullptr);
    goBack();

    scrollTo(page->businessRecruitView());
    driver::saveScreenshot(window.get(), "home-e2e-bottom");
    // The recruit section's bar label opens the full job list.
    driver::tap(page->businessRecruitView()->menuBar()->detailLabel());
    auto* jobs = waitForScreen<BusinessRecruitViewController>();
    ASSERT_NE(jobs, nullptr);
    ASSERT_TRUE(
        driver::waitFor([jobs] { return jobs->businessRecruitViewModel()->numberOfRowsInSection() == 7; }));
    driver::settle();
    driver::saveScreenshot(window.get(), "job-list-e2e");
    goBack();
}

// Choosing a city in the list stores it, and a goods list opened afterwards uses that city.
TEST_F(HomeEndToEnd, ACityChosenInTheCityListIsTheGoodsListsCity) {
    // The location places the page in 江苏 before any choice.
    EXPECT_EQ(page->leftBarView()->textLabel()->text(), "江苏");
    driver::tap(page->leftBarView());
    auto* cities = waitForScreen<CityListViewController>();
    ASSERT_NE(cities, nullptr);
    // The list is ready once the location's province is found and all three sections are shown.
    ASSERT_TRUE(driver::waitFor([cities] {
        return cities->locationProvince() == "江苏省" && cities->tableView()->numberOfSections() == 3;
    }));
    driver::settle();
    driver::saveScreenshot(window.get(), "city-list-e2e");
    // Row 2 of section 1 is Zhejiang.
    const auto zhejiang = cities->cityListModel()->cityInfoOfRowInSection(1, 2);
    ASSERT_TRUE(zhejiang.has_value());
    EXPECT_EQ(zhejiang->value("name"), "浙江");
    driver::tap(cities->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 2)));
    // Choosing a city pops back to the same home page.
    ASSERT_EQ(waitForScreen<HomeViewController>(), page.get());
    EXPECT_EQ(page->leftBarView()->textLabel()->text(), "浙江");
    // The choice is written as the stored city, with id 20.
    EXPECT_EQ(CityModel().loadCurrentCity()->value("id"), "20");

    // The goods list, when it comes on screen, works in the chosen city: its areas are Zhejiang's.
    auto goods = ui::ViewController::create<SnatchGoodsViewController>();
    navigation->pushViewController(goods, false);
    ASSERT_TRUE(driver::waitFor(
        [&goods] { return goods->cityModel() && goods->cityModel()->cityArray().size() == 3; }));
    QStringList areas;
    for (const QVariant& area : goods->cityModel()->cityArray()) {
        areas.append(area.toMap().value("name").toString());
    }
    EXPECT_EQ(areas, QStringList({"全省", "杭州", "宁波"}));
}

TEST_F(HomeEndToEnd, TheScannerOpensTheProductOfAPictureOfItsCode) {
    // The first right bar item opens the scanner.
    driver::tap(navigation->navigationBar()->rightItemViews().first());
    auto* scanner = waitForScreen<QRCodeScannerViewController>();
    ASSERT_NE(scanner, nullptr);
    driver::saveScreenshot(window.get(), "scanner-e2e");
    // Scans a generated code of a scan URL on the API host, with type 2 and content 1002, which
    // must open product 1002.
    scanner->qrCodeScanner().scanImage(kits::QRCodeEncoder::imageOfString(
        APIModel::apiHost() + QStringLiteral("/activity/scan?type=2&content=1002")));
    auto* goods = waitForScreen<SnatchGoodsDetailViewController>();
    ASSERT_NE(goods, nullptr);
    // The detail screen's info arrives from the service after the screen is pushed.
    ASSERT_TRUE(driver::waitFor([goods] { return !goods->productInfo().isEmpty(); }));
    EXPECT_EQ(goods->productInfo().value("name"), "黑森林慕斯蛋糕 6寸");
}
