/*
 * Checks that QR codes read by the scanner screen open the merchant, product or activity screen
 * they name, or nothing. Each case encodes text into a picture and feeds it through the scanner's
 * image path. The fixture points the API host at a stub server and pushes the scanner over a plain
 * root. opened inspects the top controller and reports which kind of screen it is, along with its
 * id. Other tests cover a blank picture, the photo-library path used when there is no camera,
 * percent-encoding of ids taken from codes, and how scanners start and stop capture sessions.
 */
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/qr/qr_code_encoder.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/bar_item_button.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/driver/photo_library.h"
#include "tests/support/stub/stub_server.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Which screen a scan put on top; Nothing means the scanner is still top.
enum class Opens { Merchant, Product, Activity, Nothing };

// The scanner pushed over a plain root screen; codes are pictures made by the encoder, opened through
// the scanner's picture path as a user's file would be.
class QRCodeRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The goods detail holds itself until its replies are in: they succeed, so no alert outlives a case.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        server.setJsonReply(QStringLiteral("/custom/v1/product/getProductInfo"),
                            R"({"status":10000,"product_info":{"name":"商品"}})");
        server.setJsonReply(QStringLiteral("/custom/v1/comment/getBriefCommentByPid"),
                            R"({"status":10000,"comment_list":[]})");
        // Alerts are listed across screens, so any left from an earlier test are dismissed before
        // a new stack is built.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        scanner = ui::ViewController::create<QRCodeScannerViewController>();
        scanner->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(scanner, false);
        driver::settle();
    }
    void TearDown() override {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        // The window is released first, before the controllers it shows.
        window.reset();
        navigation.reset();
        scanner.reset();
        root.reset();
    }

    // Scans a picture of a code of `text` and waits until the scanner has taken its text.
    void scan(const QString& text) {
        // Every scan writes the same file in the temporary folder, overwriting the code before it.
        const QString file = folder.filePath(QStringLiteral("code.png"));
        ASSERT_TRUE(kits::QRCodeEncoder::imageOfString(text).save(file));
        // The spy is set up before scanning, so a codeRead emitted quickly is not missed.
        QSignalSpy read(&scanner->qrCodeScanner(), &kits::QRCodeScanner::codeRead);
        scanner->qrCodeScanner().scanImageFile(file);
        ASSERT_TRUE(read.wait(5000));
        driver::settle();
        // Fails the scan when the decoded text differs from what was encoded, so routing is tested
        // only on exact text.
        ASSERT_EQ(scanner->codeInfoString(), text);
    }
    // Leaves *id untouched when nothing opened, so callers start with an empty string.
    [[nodiscard]] Opens opened(QString* id) const {
        ui::ViewController* top = navigation->topViewController();
        if (auto* merchant = dynamic_cast<BusinessDetailViewController*>(top)) {
            *id = merchant->buidString();
            return Opens::Merchant;
        }
        if (auto* product = dynamic_cast<SnatchGoodsDetailViewController*>(top)) {
            *id = product->productId();
            return Opens::Product;
        }
        if (auto* activity = dynamic_cast<FoundDetailViewController*>(top)) {
            *id = activity->currentActivityId();
            return Opens::Activity;
        }
        return Opens::Nothing;
    }

    QTemporaryDir folder;
    teststub::StubServer server;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<QRCodeScannerViewController> scanner;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(QRCodeRoutingTest, TypeAndIdOfEachCodeOpenTheirScreen) {
    EXPECT_EQ(scanner->navigationItem()->title(), "扫一扫");
    struct Case {
        const char* text;
        Opens opens;
        const char* id;
    };
    // Type 1 opens a merchant, 2 a product and 3 an activity. The type is the first pair's value
    // and the id is the last pair's value, taken after the last "?". A type written "01" or any
    // other number opens nothing.
    const Case cases[] = {
        {"http://web.example/activity/scan?type=1&content=2001", Opens::Merchant, "2001"},
        {"/activity/scan?type=2&content=25", Opens::Product, "25"},
        {"https://other.example/x?type=3&content=4001", Opens::Activity, "4001"},
        {"type=3&id=7", Opens::Activity, "7"},               // no "?": the whole text
        {"type=1", Opens::Merchant, "1"},                    // one pair is the first and the last
        {"a?b=c?type=2&x=y&content=9", Opens::Product, "9"}, // from the last "?", the last pair's value
        {"2", Opens::Product, "2"},                          // no "=": its own type and id
        {"kind=2&content=5", Opens::Product, "5"},           // names are not looked at
        {"type=01&content=5", Opens::Nothing, ""},
        {"type=4&content=5", Opens::Nothing, ""},
        {"https://web.example/activity/scan", Opens::Nothing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        scan(QString::fromUtf8(c.text));
        QString id;
        EXPECT_EQ(opened(&id), c.opens);
        EXPECT_EQ(id, QString::fromUtf8(c.id));
        // Each opened screen hides the bottom bar and is popped, so the scanner is on top for the
        // next case.
        if (c.opens != Opens::Nothing) {
            EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
            navigation->popViewController(false);
            driver::settle();
        }
        ASSERT_EQ(navigation->topViewController(), scanner.get());
        // Alerts raised by a case are dismissed so the next case starts clean.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

TEST_F(QRCodeRoutingTest, TheSameCodeOpensAgainAfterComingBack) {
    for (int visit = 0; visit < 2; ++visit) {
        scan(QStringLiteral("/activity/scan?type=3&content=4002"));
        QString id;
        ASSERT_EQ(opened(&id), Opens::Activity);
        EXPECT_EQ(id, "4002");
        navigation->popViewController(false);
        driver::settle();
    }
    // Root and scanner only: the two visits left no extra screens.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(QRCodeRoutingTest, APictureWithoutACodeOpensNothing) {
    // A plain white picture holds no code, so the scanner reports noCodeInImage and must neither
    // route nor keep text.
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QSignalSpy none(&scanner->qrCodeScanner(), &kits::QRCodeScanner::noCodeInImage);
    scanner->qrCodeScanner().scanImage(blank);
    ASSERT_TRUE(none.wait(5000));
    EXPECT_EQ(navigation->topViewController(), scanner.get());
    EXPECT_TRUE(scanner->codeInfoString().isEmpty());
}

// With no camera the square tells the user so and points to "相册", which opens the photo library
// over the window; a picture of a code chosen there opens what the code names.
TEST_F(QRCodeRoutingTest, WithoutACameraTheSquarePointsToThePhotoLibrary) {
    // Only the no-camera layout is checked, so the test is skipped when a preview layer exists.
    if (scanner->videoPreviewLayer() != nullptr) {
        GTEST_SKIP() << "this machine has a camera";
    }
    const QStringList texts = driver::visibleTexts(scanner->previewView());
    EXPECT_TRUE(texts.contains(QStringLiteral("未找到摄像头\n点右上角的“相册”打开二维码图片")))
        << texts.join(" | ").toStdString();
    // The notice label is found by the first visible text, and it must sit wholly inside the
    // preview.
    ui::Label* notice = driver::findLabel(scanner->previewView(), texts.value(0));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(scanner->previewView()->bounds().contains(notice->frame()));
    driver::saveScreenshot(window.get(), "qr-scanner-without-camera");

    const QString file = folder.filePath(QStringLiteral("merchant-code.png"));
    ASSERT_TRUE(
        kits::QRCodeEncoder::imageOfString(QStringLiteral("/activity/scan?type=1&content=2001")).save(file));
    ui::BarItemButton* openPicture = nullptr;
    // The last visible bar button with that title is the one tapped.
    for (ui::BarItemButton* item : window->findChildren<ui::BarItemButton*>()) {
        if (item->title() == QStringLiteral("相册") && item->isVisible()) {
            openPicture = item;
        }
    }
    ASSERT_TRUE(driver::tap(openPicture));
    ASSERT_TRUE(driver::chooseInPhotoLibrary(window.get(), file));
    // Choosing the picture routes asynchronously, so the test waits for the top screen to change.
    ASSERT_TRUE(driver::waitFor([this] { return navigation->topViewController() != scanner.get(); }));
    QString id;
    EXPECT_EQ(opened(&id), Opens::Merchant);
    EXPECT_EQ(id, "2001");
}

// An id taken from a code stays one path segment when the goods detail asks for its HTML page.
TEST_F(QRCodeRoutingTest, AnIdFromACodeIsOnePathSegment) {
    // An id containing slashes and dots, which must not change the request path.
    scan(QStringLiteral("/activity/scan?type=2&content=7/../../user/login"));
    QString id;
    ASSERT_EQ(opened(&id), Opens::Product);
    EXPECT_EQ(id, "7/../../user/login");
    QByteArray detailPath;
    ASSERT_TRUE(driver::waitFor([&] {
        for (const teststub::RecordedRequest& request : server.requests()) {
            if (request.rawPath.startsWith("/custom/v1/product/getProductDetail/")) {
                detailPath = request.rawPath;
            }
        }
        return !detailPath.isEmpty();
    }));
    // The slashes are percent-encoded, so the id stays one segment after getProductDetail.
    EXPECT_EQ(detailPath, "/custom/v1/product/getProductDetail/7%2F..%2F..%2Fuser%2Flogin");
    // No request reached the path the dots would have led to.
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/custom/v1/user/login")).isEmpty());
}

// Every start stops the session before it, and a scanner that goes away stops its own.
TEST_F(QRCodeRoutingTest, OneCaptureSessionAtATime) {
    // Only startCamera and stop calls of the qr kit are kept, in recorded order.
    auto calls = [] {
        QStringList names;
        for (const kits::KitCall& call : kits::CallRecorder::shared().callsOf(QStringLiteral("qr"))) {
            if (call.name == u"startCamera" || call.name == u"stop") {
                names.append(call.name);
            }
        }
        return names;
    };
    kits::CallRecorder::shared().clear();
    auto second = ui::ViewController::create<QRCodeScannerViewController>();
    navigation->pushViewController(second, false);
    driver::settle();
    // Loading and appearing each start afresh, after stopping what ran.
    const QStringList pushed = calls();
    // Two starts for the second scanner: one on loading and one on appearing.
    EXPECT_EQ(pushed.count("startCamera"), 2) << pushed.join(",").toStdString();
    for (qsizetype index = 0; index < pushed.size(); ++index) {
        if (pushed.at(index) == u"startCamera") {
            // Each start follows a stop, so no two sessions overlap.
            EXPECT_TRUE(index > 0 && pushed.at(index - 1) == u"stop") << pushed.join(",").toStdString();
        }
    }

    kits::CallRecorder::shared().clear();
    navigation->popViewController(false);
    // Releasing the last reference ends the popped scanner, which adds its own stop.
    second.reset();
    driver::settle();
    const QStringList popped = calls();
    EXPECT_EQ(popped.count("stop"), 3) << popped.join(",").toStdString(); // disappearing, going, restarting
    EXPECT_EQ(popped.count("startCamera"), 1) << popped.join(",").toStdString(); // the scanner below
}
