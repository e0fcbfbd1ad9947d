/*
 * Tests the pickup-code screen from its QR image. showCode gives the view controller its string,
 * then wraps it in a navigation controller and shows a window, so the view loads with that string
 * already set. ShownCode keeps the screen, navigation and window alive together for the test. Each
 * test then reads the image view's frame, or decodes its picture with the QR decoder.
 */
#include "platform/kits/qr/qr_code_decoder.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "widgets/qr_code_generator_view_controller.h"

#include <gtest/gtest.h>

namespace {

struct ShownCode {
    std::shared_ptr<QRCodeGeneratorViewController> screen;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

// The string is set before the navigation controller and window exist. The second test depends on
// this order: setting a string after loading must change nothing.
ShownCode showCode(const QString& code) {
    ShownCode shown;
    shown.screen = ui::ViewController::create<QRCodeGeneratorViewController>();
    shown.screen->setQRCodeString(code);
    shown.navigation = ui::ViewController::create<ui::NavigationController>(shown.screen);
    shown.window = driver::showWindow(shown.navigation);
    return shown;
}

TEST(QRCodeGenerator, ShowsTheCodeAsA200PointQRCodeBelowTheBar) {
    const ShownCode shown = showCode("73522375");
    EXPECT_EQ(shown.screen->navigationItem()->title(), "商品领取码");
    ui::ImageView* image = shown.screen->QRCodeImageView();
    EXPECT_EQ(image->frame().size(), QSizeF(200, 200));
    EXPECT_EQ(image->frame().top(), 100);
    EXPECT_EQ(image->frame().center().x(), shown.screen->view()->bounds().center().x());
    // Decoded twice: once from the image object the view holds and once from the view's pixels as
    // grabbed. Both the stored image and what is painted must carry the code.
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(image->image().toImage()), "73522375");
    EXPECT_EQ(kits::QRCodeDecoder::textOfImage(driver::grab(image)), "73522375");
    driver::saveScreenshot(shown.window.get(), "pickup-code-qr");
}

TEST(QRCodeGenerator, ACodeIsEncodedWholeAndDrawnOnlyWhenTheViewLoads) {
    // Two inputs, one with colons and spaces and one of 300 digits. Each must decode back whole
    // from a 200 by 200 image.
    for (const QString& code : {QStringLiteral("A: B: 12"), QString(300, QLatin1Char('7'))}) {
        const ShownCode shown = showCode(code);
        const QImage drawn = shown.screen->QRCodeImageView()->image().toImage();
        EXPECT_EQ(drawn.size(), QSize(200, 200));
        EXPECT_EQ(kits::QRCodeDecoder::textOfImage(drawn), code);
        // The view has already loaded here. A new string, followed by settling the event loop,
        // must leave the image equal to the one first drawn.
        shown.screen->setQRCodeString("other");
        driver::settle();
        EXPECT_EQ(shown.screen->QRCodeImageView()->image().toImage(), drawn);
    }
}

} // namespace
