#include "tests/goods/goods_detail_fixture.h"

#include <QJsonArray>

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
    page->handleReceivedInfoWithInfoDict(QVariantMap{{"status", 10000}, {"name", "双人麻辣火锅套餐"}});
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-success");
    EXPECT_TRUE(page->isHandShakeSuccessViewShown());
}
