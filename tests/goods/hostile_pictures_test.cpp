// Pictures from the service that would take gigabytes or hold the main thread, as the goods detail
// shows them (its carousel and its description) and as the goods list's covers: the app stays
// responsive and within its memory, and the views keep their own pictures.

#include "tests/goods/goods_detail_fixture.h"
#include "tests/goods/goods_list_fixture.h"
#include "tests/net/images/picture_files.h"
#include "tests/support/stall_meter.h"

#include "platform/net/images/image_loader.h"

#include <QJsonArray>
#include <sys/resource.h>

namespace {

qint64 peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The hostile files, by path, each served as a picture.
const QList<std::pair<QString, QByteArray>>& hostileFiles() {
    static const QList<std::pair<QString, QByteArray>> files = [] {
        QImage tall(750, 30'000, QImage::Format_RGB32);
        tall.fill(Qt::darkCyan);
        return QList<std::pair<QString, QByteArray>>{
            {"/hostile/progressive.jpg", picturefiles::jpegClaiming({30'000, 30'000}, true)},
            {"/hostile/text.png", picturefiles::pngWithTextChunks(10, 24 * 1024 * 1024)},
            {"/hostile/interlaced.png", picturefiles::pngClaiming({30'000, 30'000}, 8, 6, true)},
            {"/hostile/screen.gif", picturefiles::gifOf({7000, 7000})},
            {"/hostile/tall.png", picturefiles::written(tall, "png")},
        };
    }();
    return files;
}

void serveHostileFiles(teststub::StubServer& server) {
    for (const auto& [path, bytes] : hostileFiles()) {
        teststub::StubReply reply;
        reply.body = bytes;
        reply.contentType = "image/png";
        server.setReply(path, reply);
    }
}

bool picturesSettled() {
    return driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 60'000);
}

} // namespace

TEST_F(GoodsDetailTest, HostilePicturesInTheCarouselAndTheDescriptionNeitherStallNorTakeGigabytes) {
    net::ImageLoader::shared().clearCache();
    serveHostileFiles(server);
    QJsonArray carousel;
    QByteArray html = "<html><body><p>商品详情页</p>";
    for (const auto& [path, bytes] : hostileFiles()) {
        carousel.append(QString(server.origin() + path));
        html += "<img src=\"" + path.toUtf8() + "\"><p>" + path.toUtf8() + "</p>";
    }
    html += "</body></html>";
    StallMeter stalls;
    show(productReply(-60, {{"pic_urls", carousel}}));
    server.setReply(path("/product/getProductDetail/1001"), {200, html, "text/html; charset=utf-8"});
    ASSERT_TRUE(driver::waitFor([this] { return !page->productInfo().isEmpty(); }));
    ASSERT_TRUE(driver::waitFor(
        [this] { return !page->webView()->url().isEmpty() && !page->webView()->isLoading(); }, 60'000));
    // Scrolled through the description, each screen drawn.
    for (double top = page->webView()->frame().top(); top < page->webView()->frame().bottom(); top += 568) {
        page->scrollView()->scrollRectToVisibleAnimated({0, top, 320, 568}, false);
        driver::settle();
        ASSERT_TRUE(picturesSettled());
    }
    std::printf("longest stall %lld ms, peak %lld MB\n", stalls.longestMilliseconds(), peakMegabytes());
    EXPECT_LT(stalls.longestMilliseconds(), 100);
    EXPECT_LT(peakMegabytes(), 400);
    // The tall picture is laid out whole; the refused ones take no room.
    EXPECT_GT(page->webView()->contentHeight(), 30'000 * 300.0 / 750);
    EXPECT_LT(page->webView()->contentHeight(), 30'000 * 320.0 / 750 + 2000);
}

TEST_F(GoodsListTest, HostileCoversNeitherStallNorTakeGigabytes) {
    net::ImageLoader::shared().clearCache();
    serveHostileFiles(server);
    QList<QJsonObject> products;
    int id = 1;
    for (int round = 0; round < 4; ++round) {
        for (const auto& [path, bytes] : hostileFiles()) {
            products.append(product(
                id++, {{"index_pic_url", QString(server.origin() + path + "?" + QString::number(round))}}));
        }
    }
    reply("/product/getProductList", page(products, false));
    StallMeter stalls;
    open();
    ASSERT_TRUE(picturesSettled());
    for (int row = 0; row < table()->numberOfRowsInSection(0); row += 3) {
        table()->scrollToRowAtIndexPathAtScrollPositionAnimated({0, row}, ui::TableViewScrollPosition::Top,
                                                                false);
        driver::settle();
        ASSERT_TRUE(picturesSettled());
    }
    std::printf("longest stall %lld ms, peak %lld MB\n", stalls.longestMilliseconds(), peakMegabytes());
    EXPECT_LT(stalls.longestMilliseconds(), 100);
    EXPECT_LT(peakMegabytes(), 400);
}

// Thousands of pictures in one paragraph of the description: the page's main thread is never away
// for a tenth of a second as their sizes come in, and the description takes its height with every
// picture at its size, on a line of its own (two are wider than a line). Fifty thousand are more than the
// page keeps, the size of each of their hundred pictures coming in for hundreds of them at once.
namespace {

struct ParagraphOfPictures {
    const char* name;
    int pictures;
    int sources;
};

void PrintTo(const ParagraphOfPictures& paragraph, std::ostream* out) {
    *out << paragraph.name;
}

class GoodsDetailPicturesTest : public GoodsDetailTest,
                                public ::testing::WithParamInterface<ParagraphOfPictures> {};

} // namespace

TEST_P(GoodsDetailPicturesTest, ThousandsOfPicturesInOneParagraphOfTheDescriptionNeverStall) {
    const ParagraphOfPictures& paragraph = GetParam();
    net::ImageLoader::shared().clearCache();
    server.setReply("/many.png", teststub::StubReply::png(Qt::red, {200, 40}));
    QByteArray html = "<html><body><p>";
    for (int i = 0; i < paragraph.pictures; ++i) {
        html += "<img src=\"/many.png?" + QByteArray::number(i % paragraph.sources) + "\">";
    }
    html += "</p></body></html>";
    StallMeter stalls;
    show(productReply(-60));
    server.setReply(path("/product/getProductDetail/1001"), {200, html, "text/html; charset=utf-8"});
    ASSERT_TRUE(driver::waitFor([this] { return !page->productInfo().isEmpty(); }));
    ASSERT_TRUE(driver::waitFor(
        [this] { return !page->webView()->url().isEmpty() && !page->webView()->isLoading(); }, 60'000));
    driver::settle();
    // The end of the description drawn, as scrolling there shows it.
    page->scrollView()->scrollRectToVisibleAnimated({0, page->webView()->frame().bottom() - 568, 320, 568},
                                                    false);
    driver::settle();
    ASSERT_TRUE(picturesSettled());
    std::printf("%s: longest stall %lld ms\n", paragraph.name, stalls.longestMilliseconds());
    EXPECT_LT(stalls.longestMilliseconds(), 100);
    const double height = page->webView()->frame().height();
    EXPECT_EQ(height, page->webView()->contentHeight());
    EXPECT_GE(height, 40.0 * std::min(paragraph.pictures, 10'000));
    EXPECT_LT(height, 40.0 * std::min(paragraph.pictures, 11'000) + 2000);
}

INSTANTIATE_TEST_SUITE_P(Description, GoodsDetailPicturesTest,
                         ::testing::Values(ParagraphOfPictures{"5000_pictures_each_of_its_own", 5000, 5000},
                                           ParagraphOfPictures{"50000_pictures_of_100", 50'000, 100}),
                         [](const ::testing::TestParamInfo<ParagraphOfPictures>& info) {
                             return info.param.name;
                         });
