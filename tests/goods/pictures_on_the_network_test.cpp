// Pictures the service serves badly, as the goods detail and the goods list show them: a picture
// that grows past what a picture may be takes no room in the description and is downloaded once,
// and pictures that never come hold up no other picture of the app.

#include "tests/goods/goods_detail_fixture.h"
#include "tests/goods/goods_list_fixture.h"

#include "platform/net/images/image_loader.h"

namespace {

bool picturesSettled() {
    return driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 60'000);
}

} // namespace

// The picture tells no length and grows past 10 MB: the size its first bytes gave is withdrawn, so
// the description fits its two lines of text, and it is not downloaded a second time to be drawn.
TEST_F(GoodsDetailTest, ADescriptionPictureThatGrowsTooLargeTakesNoRoomAndIsDownloadedOnce) {
    net::ImageLoader::shared().clearCache();
    teststub::StubReply grown = teststub::StubReply::png(Qt::red, {300, 312});
    grown.body.append(QByteArray(11 * 1024 * 1024, '\0'));
    grown.contentType = "image/png";
    grown.behaviour = teststub::StubReply::Behaviour::Trickle;
    grown.chunkBytes = 512 * 1024;
    server.setReply("/grown.png", grown);
    show(productReply(-60));
    server.setReply(path("/product/getProductDetail/1001"),
                    {200, "<html><body><p>上</p><img src=\"/grown.png\"><p>下</p></body></html>",
                     "text/html; charset=utf-8"});
    ASSERT_TRUE(driver::waitFor(
        [this] { return !page->webView()->url().isEmpty() && !page->webView()->isLoading(); }, 60'000));
    page->scrollView()->scrollRectToVisibleAnimated(page->webView()->frame(), false);
    driver::settle();
    ASSERT_TRUE(picturesSettled());
    driver::settle();
    EXPECT_LT(page->webView()->contentHeight(), 100);
    EXPECT_EQ(page->webView()->frame().height(), page->webView()->contentHeight());
    EXPECT_EQ(server.requestsTo("/grown.png").size(), 1);
}

// The goods detail's carousel and description hold pictures that never come. Back on the goods
// list, the covers of the rows scrolled to come at once, not after the hung pictures' time-out.
TEST_F(GoodsListTest, CoversComeAtOnceAfterADetailOfPicturesThatNeverCome) {
    constexpr int kProducts = 20;
    constexpr int kHung = 12;
    net::ImageLoader::shared().clearCache();
    QList<QJsonObject> products;
    for (int id = 1; id <= kProducts; ++id) {
        const QString cover = "/covers/" + QString::number(id) + ".png";
        server.setReply(cover, teststub::StubReply::png(Qt::darkCyan, {120, 120}));
        products.append(product(id, {{"index_pic_url", QString(server.origin() + cover)}}));
    }
    QJsonArray carousel;
    QByteArray description = "<html><body>";
    for (int i = 0; i < kHung; ++i) {
        const QString hung = "/hung/" + QString::number(i) + ".png";
        server.setReply(hung, teststub::StubReply::misbehaving(teststub::StubReply::Behaviour::NeverAnswer));
        if (i % 2 == 0) {
            carousel.append(QString(server.origin() + hung));
        } else {
            description += "<img src=\"" + hung.toUtf8() + "\">";
        }
    }
    reply("/product/getProductList", page(products, false));
    reply("/product/getProductInfo",
          QJsonDocument(QJsonObject{{"status", 10000},
                                    {"msg", "ok"},
                                    {"product_info", QJsonObject{{"name", "双人麻辣火锅套餐"},
                                                                 {"price", 99},
                                                                 {"old_price", 228},
                                                                 {"pic_urls", carousel},
                                                                 {"business", QJsonObject{}},
                                                                 {"is_follow", false}}}})
              .toJson());
    reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[]})");
    server.setReply(path("/product/getProductDetail/1"),
                    {200, description + "</body></html>", "text/html; charset=utf-8"});
    open();
    ASSERT_TRUE(picturesSettled());

    auto detail = ui::ViewController::create<SnatchGoodsDetailViewController>();
    detail->setProductId(QStringLiteral("1"));
    navigation->pushViewController(detail, false);
    ASSERT_TRUE(driver::waitFor([this] {
        qsizetype hung = 0;
        for (int i = 0; i < kHung; ++i) {
            hung += server.requestsTo("/hung/" + QString::number(i) + ".png").size();
        }
        return hung >= net::PictureFetcher::kRequestsPerHost;
    }));
    navigation->popViewController(false);
    detail.reset();
    driver::settle();

    table()->scrollToRowAtIndexPathAtScrollPositionAnimated({0, kProducts - 1},
                                                            ui::TableViewScrollPosition::Bottom, false);
    driver::settle();
    const QString lastCover = "/covers/" + QString::number(kProducts) + ".png";
    // Well within the hung pictures' 60-second time-out, and far past the few seconds they may hold.
    EXPECT_TRUE(driver::waitFor(
        [&] {
            return !server.requestsTo(lastCover).isEmpty() && net::ImageLoader::shared().loadsInFlight() == 0;
        },
        net::PictureFetcher::kTimeoutMilliseconds / 2));
}
