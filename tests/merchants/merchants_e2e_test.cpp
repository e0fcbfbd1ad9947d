/*
 * Runs user journeys through the merchant screens against a running demo service instead of a
 * stub. The journeys are: the discovery feed to an activity to a goods page; a job detail to its
 * merchant and that merchant's QR card, then back through the app's scanner; and the full job list
 * to a detail. The fixture fails setup if the service did not start, then points the settings at
 * it. Each step taps as a user would, waits with waitForTop for the expected screen on top of the
 * navigation stack, waits for data or images, settles, and saves a named screenshot. The texts,
 * ids and counts expected are the demo service's data.
 */
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_card_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_detail_views.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_detail_views.h"
#include "merchants/business_recruit_view.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "merchants/found_detail_views.h"
#include "merchants/found_view_controller.h"
#include "merchants/found_views.h"
#include "merchants/merchant_views.h"
#include "platform/kits/photo_album/photo_album.h"
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"

#include "widgets/orange_button_view.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MerchantsRoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The service's error text is shown when it did not start, and nothing else runs.
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
    }
    void TearDown() override {
        // Taps the confirm button repeatedly until no alert is visible, so none outlives the
        // window.
        while (driver::visibleAlert()) {
            driver::tapAlertButton(QStringLiteral("确定"));
        }
        _window.reset();
        _navigation.reset();
    }
    void show(const ui::ViewControllerPtr& root) {
        _navigation = ui::ViewController::create<ui::NavigationController>(root);
        _window = driver::showWindow(_navigation);
    }
    // Uses EXPECT rather than ASSERT because an ASSERT cannot return from a function with a value.
    // On timeout it returns null, so callers ASSERT_NE before use.
    template <class Screen> Screen* waitForTop() {
        EXPECT_TRUE(driver::waitFor([this] {
            return dynamic_cast<Screen*>(driver::navigationStack(_navigation.get()).back()) != nullptr;
        }));
        driver::settle();
        return dynamic_cast<Screen*>(driver::navigationStack(_navigation.get()).back());
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

TEST_F(MerchantsRoad, FeedPagesThenActivityThenGoods) {
    auto feed = ui::ViewController::create<FoundViewController>();
    show(feed);
    // The activity list is empty until the first page has come. That page holds 4 items and
    // reports more; insertRowAtBottom fetches the rest, reaching 6 with no more.
    ASSERT_TRUE(driver::waitFor([&] { return feed->activityListArray().has_value(); }));
    driver::settle();
    EXPECT_EQ(feed->activityListArray()->size(), 4);
    EXPECT_TRUE(feed->hasMore());
    feed->insertRowAtBottom();
    ASSERT_TRUE(driver::waitFor([&] { return feed->activityListArray()->size() == 6; }));
    EXPECT_FALSE(feed->hasMore());
    driver::settle();
    auto* first = qobject_cast<FoundActivityCell*>(feed->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    // Waits for the first cell's picture to download before the screenshot.
    EXPECT_TRUE(
        driver::waitFor([first] { return !first->foundImageInfoView()->imageView()->image().isNull(); }));
    driver::saveScreenshot(_window.get(), "e2e-discovery-feed");

    ASSERT_TRUE(driver::tap(feed->tableView()->cellForRowAtIndexPath({0, 0})));
    // Tapping the first activity pushes its detail screen, which loads its items.
    auto* detail = waitForTop<FoundDetailViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return !detail->activityItemArray().isEmpty(); }));
    driver::settle();
    auto* goodsItem = qobject_cast<FoundImageDetailContentTableViewCell*>(
        detail->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(goodsItem, nullptr);
    EXPECT_TRUE(driver::waitFor([goodsItem] {
        return !goodsItem->foundImageDetailContentView()->mainImageView()->image().isNull();
    }));
    driver::saveScreenshot(_window.get(), "e2e-activity-detail");
    // The tapped goods item opens the goods page with a product id at once; its product info
    // arrives afterwards.
    ASSERT_TRUE(driver::tap(detail->tableView()->cellForRowAtIndexPath({0, 1})));
    auto* goods = waitForTop<SnatchGoodsDetailViewController>();
    ASSERT_NE(goods, nullptr);
    EXPECT_FALSE(goods->productId().isEmpty());
    EXPECT_TRUE(driver::waitFor([goods] { return !goods->productInfo().isEmpty(); }));
}

TEST_F(MerchantsRoad, JobThenMerchantThenItsQRCard) {
    auto job = ui::ViewController::create<BusinessRecruitDetailViewController>();
    // The job id is set before the screen is shown, so the load it starts on appearing asks for
    // this job.
    job->viewModel()->setJobId("3001");
    show(job);
    ASSERT_TRUE(driver::waitFor([&] { return !job->companyView()->contentLabel()->text().isEmpty(); }));
    driver::settle();
    EXPECT_EQ(job->salaryView()->contentLabel()->text(), "3500-5000");
    driver::saveScreenshot(_window.get(), "e2e-job-detail");
    // The arrow beside the company opens that merchant's page.
    driver::tap(job->companyView()->arrowButton());
    auto* merchant = waitForTop<BusinessDetailViewController>();
    ASSERT_NE(merchant, nullptr);
    // The product list stays empty until the merchant's goods have come; the picture and the job
    // offers load separately and are each waited for.
    ASSERT_TRUE(driver::waitFor([&] { return merchant->productList().has_value(); }));
    driver::settle();
    EXPECT_FALSE(merchant->productList()->isEmpty());
    EXPECT_TRUE(driver::waitFor([merchant] { return !merchant->businessImageView()->image().isNull(); }));
    EXPECT_TRUE(driver::waitFor(
        [merchant] { return merchant->recruitView()->tableView()->numberOfRowsInSection(0) > 0; }));
    driver::settle();
    driver::saveScreenshot(_window.get(), "e2e-merchant-page");

    // Called directly; it pushes the merchant's QR card.
    merchant->handleBusinessQRCode();
    auto* card = waitForTop<BusinessCardViewController>();
    ASSERT_NE(card, nullptr);
    // Decoding the drawn code must give back the service origin with the scan path, type 1 and the
    // merchant's buid 2001.
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(card->QRCodeImageView()->image().toImage()),
              _service.origin() + "/activity/scan?type=1&content=2001");
    // The cache key identifies the placeholder image, so a change in it means the downloaded photo
    // has replaced it.
    const qint64 placeholder = card->photoImageView()->image().cacheKey();
    EXPECT_TRUE(driver::waitFor(
        [card, placeholder] { return card->photoImageView()->image().cacheKey() != placeholder; }));
    driver::saveScreenshot(_window.get(), "e2e-merchant-qr-card");

    // The saved code, opened as a picture in the app's own scanner, leads back to the merchant.
    QTemporaryDir home;
    // HOME points at an empty temporary directory, and XDG_CONFIG_HOME is cleared, while the
    // picture is saved and the album folder is listed, so exactly one PNG is expected there.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_TRUE(driver::tap(card->orangeButtonView()->orangeButton()));
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "保存成功");
    driver::tapAlertButton("确定");
    const QFileInfoList saved = QDir(kits::PhotoAlbum::folder()).entryInfoList({"*.png"}, QDir::Files);
    // HOME is restored before the assertion, so a failing count cannot return early and leave it
    // changed.
    qputenv("HOME", oldHome);
    ASSERT_EQ(saved.size(), 1);

    auto scanner = ui::ViewController::create<QRCodeScannerViewController>();
    scanner->setHidesBottomBarWhenPushed(true);
    _navigation->pushViewController(scanner, false);
    driver::settle();
    // Scanning the saved file must push a new merchant page for buid 2001, separate from the one
    // already on the stack.
    scanner->qrCodeScanner().scanImageFile(saved.front().filePath());
    auto* scanned = waitForTop<BusinessDetailViewController>();
    ASSERT_NE(scanned, nullptr);
    EXPECT_NE(scanned, merchant);
    EXPECT_EQ(scanned->buidString(), "2001");
    ASSERT_TRUE(
        driver::waitFor([&] { return scanned->recruitView()->tableView()->numberOfRowsInSection(0) > 0; }));
    EXPECT_EQ(scanned->titleAddressView()->titleLabel()->text(), "蜀香阁火锅（新街口店）");
}

TEST_F(MerchantsRoad, FullJobListThenADetail) {
    auto list = ui::ViewController::create<BusinessRecruitViewController>();
    show(list);
    ASSERT_TRUE(driver::waitFor([&] { return list->tableView()->numberOfRowsInSection(0) > 0; }));
    driver::settle();
    driver::saveScreenshot(_window.get(), "e2e-job-list");
    // Taps a listed job and waits for its detail's heading and company text to load.
    ASSERT_TRUE(driver::tap(list->tableView()->cellForRowAtIndexPath({0, 1})));
    auto* job = waitForTop<BusinessRecruitDetailViewController>();
    ASSERT_NE(job, nullptr);
    ASSERT_TRUE(driver::waitFor([job] { return !job->headView()->headLabel()->text().isEmpty(); }));
    EXPECT_FALSE(job->companyView()->contentLabel()->text().isEmpty());
}

} // namespace
