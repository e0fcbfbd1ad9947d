/*
 * Captures screenshots of the goods detail page in several states and checks the few facts they
 * depend on. The first test shows two brief reviews, scrolls to them, taps the snatch button and
 * feeds a success reply. The second serves a description whose HTML lays two generated photos side
 * by side in a table. Those photos are built as PNG replies by a local helper, so that cropping or
 * blurring would show up in the pictures.
 */
#include "tests/goods/goods_detail_fixture.h"

#include "platform/net/images/image_loader.h"

#include <QBuffer>
#include <QJsonArray>
#include <QPainter>
#include <QTextBrowser>
#include <QTextDocument>

// Pictures of the page for looking at (saved when QUELLARY_SCREENSHOTS names a folder).
TEST_F(GoodsDetailTest, Screenshots) {
    reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[
        {"custom":{"name":"小鲸鱼","avatar":""},"updated_at":1765500000,"description_score":5,
         "content":"毛肚很新鲜，鸭肠脆嫩，锅底香而不燥，两个人吃得很饱，服务员也很热情，下次还来！",
         "pic_urls":["http://127.0.0.1:1/a.png","http://127.0.0.1:1/b.png"]},
        {"custom":{"name":"橘子汽水","avatar":""},"updated_at":1765400000,"description_score":3,
         "content":"环境不错，就是周末人有点多。","pic_urls":[]}]})");
    signIn();
    open(productReply(-60));
    // Over 100 means the reviews have been laid out, not just the see-more row.
    ASSERT_TRUE(driver::waitFor(
        [this] { return page->appraiseView()->tableHeight() > 100 && !page->webView()->isLoading(); }));
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-top");
    page->scrollView()->setContentOffset(
        {0, page->scrollView()->contentSize().height() - page->scrollView()->bounds().height()});
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-reviews");

    page->scrollView()->setContentOffset({0, 0});
    driver::tap(page->snatchView()->snatchButton());
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-shake");
    // A status 10000 reply makes the page show its success view, which the last check expects.
    page->handleReceivedInfoWithInfoDict(QVariantMap{{"status", 10000}, {"name", "双人麻辣火锅套餐"}});
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-success");
    EXPECT_TRUE(page->isHandShakeSuccessViewShown());
}

namespace {

// A product photo as a shop puts it up: 750 x 500, a frame round its edge, so that a picture cut
// off shows it, and lines and a label fine enough to show a picture drawn soft.
teststub::StubReply photo(const QColor& colour, const QString& label) {
    QImage image(750, 500, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 12));
    // The 12-wide stroke is drawn 6 in from each edge, so it lies fully inside the image and any
    // crop cuts it off.
    painter.drawRect(image.rect().adjusted(6, 6, -6, -6));
    painter.setPen(QPen(Qt::white, 2));
    for (int x = 40; x < 710; x += 20) {
        painter.drawLine(x, 40, x, 120);
    }
    QFont font = painter.font();
    font.setPixelSize(120);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, label);
    painter.end();
    teststub::StubReply reply;
    // The PNG bytes are written straight into the reply body.
    QBuffer buffer(&reply.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    reply.contentType = "image/png";
    return reply;
}

} // namespace

// A description as shops write it, with a table of two photos side by side: each whole, in its cell.
TEST_F(GoodsDetailTest, ScreenshotOfADescriptionWithATableOfTwoPictures) {
    open(productReply(-60));
    server.setReply("/left.png", photo(QColor(0xc0, 0x39, 0x2b), QStringLiteral("左图")));
    server.setReply("/right.png", photo(QColor(0x27, 0x80, 0xb9), QStringLiteral("右图")));
    server.setReply("/wide.png", photo(QColor(0x27, 0xae, 0x60), QStringLiteral("套餐")));
    // The table's two images use a CSS width and a width attribute; a third image sits inside a
    // list item.
    server.setReply(path("/product/getProductDetail/1001"),
                    {200,
                     "<html><head><style>body{margin:8px;color:#333}img{width:100%}p{font-size:14px;"
                     "line-height:1.5}</style></head><body><p>双人麻辣火锅套餐，午市晚市通用。</p>"
                     "<table width=\"100%\" cellspacing=\"4\"><tr><td><img src=\"" +
                         server.origin().toUtf8() + "/left.png\" style=\"width:100%\"></td><td><img src=\"" +
                         server.origin().toUtf8() +
                         "/right.png\" width=\"100%\"></td></tr><tr><td>锅底</td><td>毛肚</td></tr></table>"
                         "<ul><li>凭商品领取码到店领取<img src=\"" +
                         server.origin().toUtf8() + "/wide.png\"></li></ul></body></html>",
                     "text/html; charset=utf-8"});
    // Fetches the product info again so the page loads the description just set up.
    page->startFetchingProductInfoFromServer();
    ASSERT_TRUE(driver::waitFor([this] {
        return !page->webView()->isLoading() && page->webView()->plainText().contains(QStringLiteral("锅底"));
    }));
    driver::settle();
    // Puts the top of the web view 60 below the top of the scroll view, bringing the table into
    // sight.
    page->scrollView()->setContentOffset({0, page->webView()->frame().y() - 60});
    // The pictures in sight are decoded as they are first drawn.
    (void)driver::grab(window.get());
    // The screenshot waits until every picture load has finished.
    ASSERT_TRUE(driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }));
    driver::saveScreenshot(window.get(), "goods-detail-table-of-pictures");
    const QTextDocument* document = page->webView()->findChild<QTextBrowser*>()->document();
    // The laid-out description must fit the web view's width, so the pictures widen nothing.
    EXPECT_LE(document->idealWidth(), page->webView()->frame().width());
}
