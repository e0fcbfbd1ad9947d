// The lists and pictures inside the scrolling pages pass the upright wheel and drag on to their page:
// the home page's banner and job block, the merchant page's job and gift lists, the goods detail's
// pictures and review block.

#include "goods/home_view_controller.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_view.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/scroll_view.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kApi = QStringLiteral("/custom/v1");
constexpr auto kJobs = R"({"status":10000,"msg":"ok","job_list":[
    {"id":1,"buid":12,"shop_name":"蜀香阁火锅","requirement":"前厅服务员","updated_at":0},
    {"id":2,"buid":12,"shop_name":"蜀香阁火锅","requirement":"后厨帮工","updated_at":0},
    {"id":3,"buid":12,"shop_name":"蜀香阁火锅","requirement":"收银员","updated_at":0}]})";
constexpr auto kPictures =
    R"(["http://127.0.0.1:1/a.png","http://127.0.0.1:1/b.png","http://127.0.0.1:1/c.png"])";

// A page, the view inside it under test, and what tells that the page has taken its replies.
struct Screen {
    ui::ViewControllerPtr controller;
    std::function<bool()> loaded;
    std::function<ui::ScrollView*()> page;
    std::function<ui::View*()> inner;
};

Screen home() {
    auto page = ui::ViewController::create<HomeViewController>();
    return {page,
            [page] {
                return page->carouselView()->numberOfItems() == 3 &&
                       page->businessRecruitView()->tableView()->numberOfRowsInSection(0) == 3;
            },
            [page] { return page->scrollView(); },
            {}};
}

Screen merchant() {
    auto page = ui::ViewController::create<BusinessDetailViewController>();
    page->setBuidString(QStringLiteral("12"));
    return {page,
            [page] {
                return page->recruitView()->tableView()->numberOfRowsInSection(0) == 3 &&
                       page->tableView()->numberOfRowsInSection(0) == 3;
            },
            [page] { return page->scrollView(); },
            {}};
}

Screen goodsDetail() {
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(QStringLiteral("1001"));
    return {page,
            [page] {
                return page->carouselView()->numberOfItems() == 3 &&
                       page->appraiseView()->appraiseModel()->count() == 2 &&
                       page->webView()->frame().height() !=
                           SnatchGoodsDetailViewController::kWebViewInitialHeight;
            },
            [page] { return page->scrollView(); },
            {}};
}

class PageScrollingTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        const auto reply = [this](const char* endpoint, const QByteArray& json) {
            server.setJsonReply(kApi + QLatin1String(endpoint), json);
        };
        reply("/common/appIndexTopImage", QByteArray(R"({"status":10000,"guide_pics":)") + kPictures + "}");
        reply("/common/appIndexSixGift", R"({"status":10000,"promotion":"","product_list":[]})");
        reply("/common/appIndexSixTicket", R"({"status":10000,"promotion":"","product_list":[]})");
        reply("/common/appIndexFourActivity", R"({"status":10000,"activity_list":[]})");
        reply("/common/appIndexFiveJob", kJobs);
        reply("/job/getJobListByBuid", kJobs);
        reply("/user/getBusinessDetail", R"({"status":10000,"msg":"ok","business":{"buid":12,
              "shop_name":"蜀香阁火锅","address":"中山路18号","full_desc":"川味火锅"},"product_list":[
              {"product_id":1,"name":"双人套餐","price":99,"old_price":228,"rush_time":0},
              {"product_id":2,"name":"单人套餐","price":49,"old_price":98,"rush_time":0},
              {"product_id":3,"name":"饮品","price":9,"old_price":18,"rush_time":0}]})");
        reply("/product/getProductInfo", QByteArray(R"({"status":10000,"msg":"ok","product_info":{
              "name":"双人火锅套餐","price":99,"old_price":228,"rush_time":0,"remain_count":1,"sale_count":1,
              "business":{"buid":12,"shop_name":"蜀香阁火锅","address":"中山路18号"},"pic_urls":)") +
                                             kPictures + "}}");
        server.setReply(kApi + QStringLiteral("/product/getProductDetail/1001"),
                        {200, "<html><body><p>双人火锅套餐</p></body></html>", "text/html; charset=utf-8"});
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[
              {"custom":{"name":"小王"},"updated_at":0,"description_score":5,"content":"很好吃"},
              {"custom":{"name":"小李"},"updated_at":0,"description_score":4,"content":"下次还来"}]})");
    }
    void TearDown() override {
        (void)driver::waitFor([] { return net::requestsInFlight() == 0; });
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        window.reset();
        navigation.reset();
    }
    void show(const Screen& screen) {
        navigation = ui::ViewController::create<ui::NavigationController>(
            ui::ViewController::create<ui::ViewController>());
        window = driver::showWindow(navigation);
        navigation->pushViewController(screen.controller, false);
        ASSERT_TRUE(driver::waitFor(screen.loaded));
        driver::settle();
    }

    teststub::StubServer server;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(PageScrollingTest, TheWheelAndTheDragInsideAListOrPicturesMoveThePage) {
    const struct {
        const char* where;
        std::function<Screen()> open;
        std::function<ui::View*(ui::ViewController&)> inner;
    } cases[] = {
        {"home banner", home,
         [](ui::ViewController& page) { return static_cast<HomeViewController&>(page).carouselView(); }},
        {"home job block", home,
         [](ui::ViewController& page) {
             return static_cast<HomeViewController&>(page).businessRecruitView()->tableView();
         }},
        {"merchant's job list", merchant,
         [](ui::ViewController& page) {
             return static_cast<BusinessDetailViewController&>(page).recruitView()->tableView();
         }},
        {"merchant's gift list", merchant,
         [](ui::ViewController& page) {
             return static_cast<BusinessDetailViewController&>(page).tableView();
         }},
        {"goods detail's pictures", goodsDetail,
         [](ui::ViewController& page) {
             return static_cast<SnatchGoodsDetailViewController&>(page).carouselView();
         }},
        {"goods detail's review block", goodsDetail,
         [](ui::ViewController& page) {
             return static_cast<SnatchGoodsDetailViewController&>(page).appraiseView()->tableView();
         }},
    };
    for (const auto& place : cases) {
        SCOPED_TRACE(place.where);
        const Screen screen = place.open();
        show(screen);
        ui::ScrollView* page = screen.page();
        ui::View* inner = place.inner(*screen.controller);
        ASSERT_GT(page->maximumContentOffset().y(), 0);
        for (const char* input : {"wheel", "drag"}) {
            SCOPED_TRACE(input);
            // The view's middle in the middle of the page, or as near as the page goes; the move goes
            // the way the page has room.
            const double middle = inner->convertPointToView(QRectF(inner->bounds()).center(), page).y();
            page->setContentOffset(
                {0, std::clamp(middle - page->bounds().height() / 2, 0.0, page->maximumContentOffset().y())});
            driver::settle();
            const double before = page->contentOffset().y();
            const int towardsTheEnd = before < page->maximumContentOffset().y() ? 1 : -1;
            if (QByteArray(input) == "wheel") {
                driver::wheel(inner, towardsTheEnd);
            } else {
                driver::drag(inner, {0, -40.0 * towardsTheEnd});
            }
            EXPECT_GT((page->contentOffset().y() - before) * towardsTheEnd, 0);
            EXPECT_EQ(driver::scrolledDistance(inner), 0);
        }
        TearDown();
    }
}
