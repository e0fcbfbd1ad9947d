// Pictures are decoded at most at the size they are drawn and shown whatever their size: a picture in a
// list cell costs the cell's pixels, a description's picture fills its line's width however tall it
// is, and one that would take more memory than a picture may is shown shrunk, never left out.

#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace ui;
using teststub::StubReply;
using teststub::StubServer;

namespace {

constexpr int kGrey = 0x80;
// What one decoded picture may take, in 32-bit pixels.
constexpr qint64 kMaximumDecodedPixels = 8 * 1024 * 1024;

bool showsGrey(const QImage& shot) {
    for (int y = 0; y < shot.height(); y += 4) {
        for (int x = 0; x < shot.width(); x += 4) {
            if (shot.pixelColor(x, y) == QColor(kGrey, kGrey, kGrey)) {
                return true;
            }
        }
    }
    return false;
}

bool settled() {
    return QTest::qWaitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 20'000);
}

// Where a picture is drawn: an image view of `viewSize` filled as `mode` says, or, without a view size,
// a description at a line of its own.
struct PictureCase {
    const char* name;
    QSize picture;
    QSizeF viewSize;
    ContentMode mode = ContentMode::ScaleToFill;
    // The most pixels the picture may be decoded at; for a description, none past what it is drawn at.
    qint64 maximumDecodedPixels = kMaximumDecodedPixels;
};

void PrintTo(const PictureCase& picture, std::ostream* out) {
    *out << picture.name;
}

const PictureCase kPictureCases[] = {
    {.name = "a_tall_picture_in_a_list_cell",
     .picture = {300, 4000},
     .viewSize = {100, 100},
     .maximumDecodedPixels = 100 * 100},
    {.name = "a_wide_picture_fitted_in_a_square",
     .picture = {4000, 300},
     .viewSize = {100, 100},
     .mode = ContentMode::ScaleAspectFit,
     .maximumDecodedPixels = 100 * 8},
    {.name = "a_tall_picture_filling_a_banner",
     .picture = {300, 4000},
     .viewSize = {320, 185},
     .mode = ContentMode::ScaleAspectFill,
     .maximumDecodedPixels = 300 * 185},
    {.name = "a_long_product_picture_in_a_description", .picture = {750, 15000}},
    {.name = "a_picture_taller_than_memory_allows_in_a_description", .picture = {320, 30'000}},
};

class PictureSizes : public ::testing::TestWithParam<PictureCase> {
protected:
    void SetUp() override { net::ImageLoader::shared().clearCache(); }

    StubServer server;
};

// The first line that holds a picture: its width and height are the picture's as drawn.
QTextLine pictureLine(QTextDocument* document) {
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            if (fragment.fragment().charFormat().isImageFormat()) {
                return block.layout()->lineForTextPosition(fragment.fragment().position() - block.position());
            }
        }
    }
    return {};
}

} // namespace

TEST_P(PictureSizes, AreDecodedAtMostAtTheSizeTheyAreDrawnAndAlwaysShown) {
    const PictureCase& picture = GetParam();
    server.setReply("/picture.png",
                    StubReply::png(QColor(kGrey, kGrey, kGrey), picture.picture, QImage::Format_Grayscale8));
    const QUrl url(server.origin() + "/picture.png");

    if (!picture.viewSize.isEmpty()) {
        ImageView view(QRectF(QPointF(), picture.viewSize));
        view.setContentMode(picture.mode);
        setImageWithURL(&view, url);
        ASSERT_TRUE(server.waitForRequests(1));
        ASSERT_TRUE(settled());
        const QImage shown = view.image().toImage();
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(showsGrey(shown));
        EXPECT_LE(qint64(shown.width()) * shown.height(), picture.maximumDecodedPixels)
            << shown.width() << " x " << shown.height();
        return;
    }

    StubReply page;
    page.body = "<html><body style=\"margin:0\"><img src=\"/picture.png\"></body></html>";
    page.contentType = "text/html; charset=utf-8";
    server.setReply("/detail", page);
    WebView web(QRectF(0, 0, 320, 480));
    web.setShowsScrollIndicators(false);
    WebViewLoads loads;
    web.setDelegate(&loads);
    web.loadRequest(QUrl(server.origin() + "/detail"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished + loads.failed > 0; }, 20'000));
    QTextDocument* document = web.findChild<QTextBrowser*>()->document();
    const double room = document->textWidth() - 2 * document->documentMargin();
    const QTextLine line = pictureLine(document);
    ASSERT_TRUE(line.isValid());
    // The picture fills its line's width, keeping its shape however tall that makes it.
    const double height = room * picture.picture.height() / picture.picture.width();
    EXPECT_NEAR(line.naturalTextWidth(), room, 1);
    EXPECT_NEAR(line.height(), height, 20);
    EXPECT_GT(web.contentHeight(), height);

    // Drawn as it comes into sight, at no more pixels than it is drawn at.
    (void)web.grab();
    ASSERT_TRUE(settled());
    EXPECT_TRUE(showsGrey(web.grab().toImage()));
    const qint64 drawnPixels = qint64(std::ceil(room)) * qint64(std::ceil(height));
    EXPECT_LE(net::ImageLoader::shared().memoryCacheBytes(),
              4 * std::min(drawnPixels, picture.maximumDecodedPixels));
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, PictureSizes, ::testing::ValuesIn(kPictureCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });
