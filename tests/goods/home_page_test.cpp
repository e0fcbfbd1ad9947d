/*
 * Checks the home page's section models and the home view controller against a local stub server.
 * The first test feeds reply maps straight into the models and checks counts, index bounds and
 * when listChanged fires. The fixture points the shared service host at the stub server, sets one
 * reply per endpoint, and shows the page as the root of a navigation controller in a window. The
 * later tests then check what the sections show, how they are laid out, how refusals are handled,
 * and which screen each tap pushes. Helpers map a tile index to its row of three, scroll a view
 * into sight before tapping it, and wait for requests to drain before popping. Alerts are
 * dismissed in both SetUp and TearDown, so an alert from one test does not stay up into the next.
 */
#include "goods/home_models.h"
#include "goods/home_view_controller.h"
#include "goods/qr_code_scanner_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/delete_line_label.h"
#include "widgets/menu_bar_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Builds a success reply (status 10000) with `count` products whose ids run up from firstId and
// whose names run 商品1, 商品2 and so on. Only the first product costs 12; the others cost 9.9, and
// old_price is 20 plus the index. For example, goodsReply(2, "优惠券限时抢", 2001) gives ids 2001 and
// 2002, named 商品1 and 商品2.
QByteArray goodsReply(int count, const char* promotion, int firstId = 1001) {
    QJsonArray products;
    for (int index = 0; index < count; ++index) {
        products.append(QJsonObject{{"product_id", firstId + index},
                                    {"name", QStringLiteral("商品%1").arg(index + 1)},
                                    {"price", index == 0 ? 12 : 9.9},
                                    {"old_price", 20 + index},
                                    {"index_pic_url", ""}});
    }
    // Returned as JSON bytes, so the same reply can be served by the stub server or, through
    // fromJson().toVariant(), passed straight to a model's handler.
    return QJsonDocument(
               QJsonObject{
                   {"status", 10000}, {"msg", "ok"}, {"promotion", promotion}, {"product_list", products}})
        .toJson();
}

// The gift model is the family's full member; the coupon and activity models differ in keys only.
TEST(HomeModelsTest, RepliesFillTheListAndTellTheObserverOnce) {
    auto model = std::make_shared<AppIndexSixGiftModel>();
    EXPECT_EQ(model->productListCount(), 0);
    EXPECT_FALSE(model->productListItemAtIndex(0).has_value());

    QString promotionWhenTold;
    // The promotion is read inside the slot, so the check on it below shows that the promotion is
    // already set when listChanged fires.
    QObject::connect(model.get(), &HomeSectionModel::listChanged,
                     [&] { promotionWhenTold = model->promotion(); });
    QSignalSpy told(model.get(), &HomeSectionModel::listChanged);
    model->handleAPIIndexSixGiftWithInfoDict(QJsonDocument::fromJson(goodsReply(4, "每天10点")).toVariant());
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(promotionWhenTold, "每天10点");
    EXPECT_EQ(model->productListCount(), 4);
    EXPECT_EQ(model->productListItemAtIndex(3)->value("name").toString(), "商品4");
    // With four items, valid indexes are 0 to 3, so -1, 4 and 5 must all give an empty optional.
    for (int index : {-1, 4, 5}) {
        EXPECT_FALSE(model->productListItemAtIndex(index).has_value()) << index;
    }

    // A refusal and a transport failure change nothing and tell nobody.
    model->handleAPIIndexSixGiftWithInfoDict(
        QVariantMap{{"status", 10002}, {"msg", "no"}, {"product_list", {}}});
    // This map has no status key at all, only an error, and is treated like the refusal above it.
    model->handleAPIIndexSixGiftWithInfoDict(QVariantMap{{"error", "timed out"}});
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(model->productListCount(), 4);

    // Success without a list sets it to nothing, and that is news too.
    model->handleAPIIndexSixGiftWithInfoDict(QVariantMap{{"status", 10000}, {"promotion", "x"}});
    // The count goes from 1 to 2 even though the list became empty: clearing the list still fires
    // listChanged.
    EXPECT_EQ(told.count(), 2);
    EXPECT_EQ(model->productListCount(), 0);
    EXPECT_FALSE(model->productListItemAtIndex(0).has_value());

    auto tickets = std::make_shared<AppIndexSixTicketModel>();
    tickets->handleAppIndexSixTicketWithInfoDict(QJsonDocument::fromJson(goodsReply(6, "券")).toVariant());
    EXPECT_EQ(tickets->ticketCount(), 6);
    EXPECT_EQ(tickets->promotion(), "券");
    auto activities = std::make_shared<APPIndexFourActivityModel>();
    activities->handleFourActivityWithInfoDict(
        QVariantMap{{"status", 10000}, {"activity_list", QVariantList{QVariantMap{{"activity_id", 7}}}}});
    EXPECT_EQ(activities->activityListCount(), 1);
    EXPECT_EQ(activities->activityListItemAtIndex(0)->value("activity_id").toInt(), 7);
}

// The home page as the first tab's root, with the service pointed at a stub server.
class HomePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings::shared() outlives each test, so every SetUp points the host at this test's own
        // server origin again.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        // Three guide pictures, so the carousel should report three items.
        reply("/common/appIndexTopImage", R"({"status":10000,"guide_pics":["http://127.0.0.1:1/a.png",
              "http://127.0.0.1:1/b.png","http://127.0.0.1:1/c.png"]})");
        reply("/common/appIndexSixGift", goodsReply(6, "每天10点准时开抢"));
        reply("/common/appIndexFourActivity", R"({"status":10000,"activity_list":[
              {"activity_id":4001,"name":"咖啡","short_title":"老街","index_pic_url":""},
              {"activity_id":4002,"name":"火锅","short_title":"冬天","index_pic_url":""}]})");
        reply("/common/appIndexSixTicket", goodsReply(2, "优惠券限时抢", 2001));
        reply("/common/appIndexFiveJob", R"({"status":10000,"job_list":[
              {"id":3001,"buid":2001,"shop_name":"店","requirement":"服务员","updated_at":0}]})");
        // The screens the page opens load quietly.
        reply("/product/getProductInfo", R"({"status":10000,"product_info":{"name":"商品"}})");
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"comment_list":[]})");
        reply("/job/getJobList", R"({"status":10000,"job_list":[]})");
        reply("/job/getJobByID", R"({"status":10000,"job_info":{"id":3001,"title":"服务员"}})");
        // Dismisses alerts left by earlier tests, so checks for an alert here see only this test's
        // alerts.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
    void TearDown() override {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        // The window is released first, before the navigation controller and the page it shows.
        window.reset();
        navigation.reset();
        page.reset();
    }

    // Every endpoint sits under /custom/v1. For example, "/common/appIndexSixGift" becomes
    // "/custom/v1/common/appIndexSixGift".
    static QString path(const char* endpoint) {
        return QStringLiteral("/custom/v1") + QLatin1String(endpoint);
    }
    void reply(const char* endpoint, const QByteArray& json) { server.setJsonReply(path(endpoint), json); }

    // Opens the page and waits until the sections that succeed have filled.
    void open() {
        page = ui::ViewController::create<HomeViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(page);
        window = driver::showWindow(navigation);
        // Waits for two coupons, two activities, one job row, and six gifts. The gift count is not
        // required when refusedGifts is set, since a refused gift reply leaves that list empty.
        // The top image section is not waited on.
        ASSERT_TRUE(driver::waitFor([this] {
            return page->appIndexSixTicketModel()->ticketCount() == 2 &&
                   page->appIndexFourActivityModel()->activityListCount() == 2 &&
                   page->businessRecruitView()->businessRecruitViewModel()->numberOfRowsInSection() == 1 &&
                   (page->appIndexSixGiftModel()->productListCount() == 6 || refusedGifts);
        }));
        // Lets layout catch up with the models that just filled, before any label or frame is
        // read.
        driver::settle();
    }
    [[nodiscard]] ui::ViewController* topScreen() const { return navigation->topViewController(); }
    // Tiles sit in two rows of three: indexes 0 to 2 are in the first row and 3 to 5 in the
    // second, and index % 3 picks the column. For example, giftTile(4) is the second row's
    // homeImageView_2.
    [[nodiscard]] HomeImageView* giftTile(int index) const {
        auto* row = index < 3 ? page->homeSnatchGoodsView()->homeImageViews_1()
                              : page->homeSnatchGoodsView()->homeImageViews_2();
        return index % 3 == 0   ? row->homeImageView_1()
               : index % 3 == 1 ? row->homeImageView_2()
                                : row->homeImageView_3();
    }
    [[nodiscard]] HomeImageView* couponTile(int index) const {
        auto* row = index < 3 ? page->homeSnatchCouponView()->homeImageViews_1()
                              : page->homeSnatchCouponView()->homeImageViews_2();
        return index % 3 == 0   ? row->homeImageView_1()
               : index % 3 == 1 ? row->homeImageView_2()
                                : row->homeImageView_3();
    }
    // Scrolls so the view's top sits 100 points below the top of the visible area, clamped between
    // 0 and the largest offset; for example, top 600, content 1200 and bounds 568 give offset 500.
    // It then taps and waits until the top screen is a Screen, returning nullptr on a timeout.
    // With Screen = ui::ViewController any top screen matches, so it returns whatever is on top,
    // which is the page itself when the tap pushed nothing.
    template <class Screen> Screen* tapAndWaitFor(ui::View* view) {
        if (page->contentView()->isAncestorOf(view)) {
            const int top = view->mapTo(page->contentView(), QPoint()).y();
            const double bottom =
                page->scrollView()->contentSize().height() - page->scrollView()->bounds().height();
            page->scrollView()->setContentOffset(QPointF(0, std::clamp(top - 100.0, 0.0, bottom)));
            driver::settle();
        }
        driver::tap(view);
        if (!driver::waitFor([this] { return dynamic_cast<Screen*>(topScreen()) != nullptr; })) {
            return nullptr;
        }
        return dynamic_cast<Screen*>(topScreen());
    }
    // The opened screen's replies land while it shows: one that came after the pop would still
    // reach the screen, which its request holds.
    void goBack() {
        EXPECT_TRUE(driver::waitFor([] { return net::requestsInFlight() == 0; }));
        navigation->popViewController(false);
        driver::settle();
    }

    teststub::StubServer server;
    // Set by a test whose gift reply is refused, so that open() accepts an empty gift list.
    bool refusedGifts = false;
    std::shared_ptr<HomeViewController> page;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

// Each section is requested exactly once, as a POST with no form fields.
TEST_F(HomePageTest, SectionsFillFromTheirRepliesInOrder) {
    open();
    for (const char* endpoint :
         {"/common/appIndexTopImage", "/common/appIndexSixGift", "/common/appIndexFourActivity",
          "/common/appIndexSixTicket", "/common/appIndexFiveJob"}) {
        ASSERT_EQ(server.requestsTo(path(endpoint)).size(), 1) << endpoint;
        EXPECT_EQ(server.requestsTo(path(endpoint)).first().method, "POST");
        EXPECT_TRUE(server.requestsTo(path(endpoint)).first().formFields.isEmpty());
    }
    EXPECT_EQ(page->navigationItem()->title(), "首页");
    EXPECT_EQ(page->numberOfItemsInCarousel(page->carouselView()), 3);
    EXPECT_EQ(page->homeSnatchGoodsView()->menuBarView()->detailLabel()->text(), "每天10点准时开抢");
    EXPECT_EQ(page->homeSnatchGoodsView()->menuBarView()->titleLabel()->text(), "抢赠品");
    EXPECT_EQ(page->homeSnatchCouponView()->menuBarView()->titleLabel()->text(), "抢优惠券");
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(giftTile(index)->titleLabel()->text(), QStringLiteral("商品%1").arg(index + 1));
    }
    // A whole price prints without decimals (12 shows as ￥12元) and 9.9 keeps its decimal. The
    // second product's old_price is 20 + 1 = 21, shown with a strike-through line.
    EXPECT_EQ(giftTile(0)->moneyLabel()->text(), "￥12元");
    EXPECT_EQ(giftTile(1)->moneyLabel()->text(), "￥9.9元");
    EXPECT_EQ(giftTile(1)->oldMoneyLabel()->text(), "￥21元");
    EXPECT_TRUE(giftTile(1)->oldMoneyLabel()->isWithDeleteLine());
    // Tiles the reply has no item for keep their placeholders.
    EXPECT_EQ(couponTile(1)->titleLabel()->text(), "商品2");
    EXPECT_EQ(couponTile(2)->titleLabel()->text(), "精选好礼");
    auto* activities = page->homeFourActivityView();
    EXPECT_EQ(activities->homeActivityViews_1()->homeActivityView_2()->titleLabel()->text(), "火锅");
    EXPECT_EQ(activities->homeActivityViews_1()->homeActivityView_2()->descLabel()->text(), "冬天");
    // Two activities fill the first row's two views; the first view of the second row keeps the
    // 精彩活动 placeholder.
    EXPECT_EQ(activities->homeActivityViews_2()->homeActivityView_1()->titleLabel()->text(), "精彩活动");

    // The layout: 175-point tiles a third of the width with square pictures; a 173-point activity section.
    EXPECT_DOUBLE_EQ(giftTile(0)->frame().height(), HomeImageView::kHeight);
    // These widths assume a window 320 points wide: a third is about 106.67 points, and the
    // picture is 8 points narrower and just as tall.
    EXPECT_NEAR(giftTile(0)->frame().width(), 320.0 / 3, 0.01);
    EXPECT_NEAR(giftTile(0)->imageView()->frame().width(), 320.0 / 3 - 8, 0.01);
    EXPECT_NEAR(giftTile(0)->imageView()->frame().height(), 320.0 / 3 - 8, 0.01);
    EXPECT_DOUBLE_EQ(activities->frame().height(), 173);
    EXPECT_DOUBLE_EQ(page->carouselView()->frame().height(), 120);
}

TEST_F(HomePageTest, RefusedSectionsKeepTheirPlaceholdersWithoutAnAlert) {
    // Only the gift and top image sections are refused here; the job, activity and coupon replies
    // stay as SetUp set them.
    reply("/common/appIndexSixGift", R"({"status":10002,"msg":"服务繁忙"})");
    reply("/common/appIndexTopImage", R"({"status":10002,"msg":"服务繁忙"})");
    // The coupons come late, so the refusals have been handled when the page has filled.
    teststub::StubReply lateCoupons = teststub::StubReply::json(goodsReply(2, "优惠券限时抢", 2001));
    // With the 300 ms delay, coupons arrive last, so open()'s wait on them cannot end before both
    // refusals are handled (see the comment above).
    lateCoupons.delayMilliseconds = 300;
    server.setReply(path("/common/appIndexSixTicket"), lateCoupons);
    refusedGifts = true;
    open();
    // The refused gift section shows the title placeholder 精选好礼 and ￥--元, and the refused carousel
    // has zero items, with no alert raised.
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_EQ(giftTile(0)->titleLabel()->text(), "精选好礼");
    EXPECT_EQ(giftTile(0)->moneyLabel()->text(), "￥--元");
    EXPECT_EQ(page->numberOfItemsInCarousel(page->carouselView()), 0);
    EXPECT_EQ(couponTile(0)->titleLabel()->text(), "商品1");
}

TEST_F(HomePageTest, TheJobBlockShowsItsRefusal) {
    reply("/common/appIndexFiveJob", R"({"status":10002,"msg":"招聘信息维护中"})");
    // Builds the page by hand instead of calling open(), since open() waits for a job row that a
    // refused job reply never gives. The alert shows the server's msg as its message.
    page = ui::ViewController::create<HomeViewController>();
    navigation = ui::ViewController::create<ui::NavigationController>(page);
    window = driver::showWindow(navigation);
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "招聘信息维护中");
}

TEST_F(HomePageTest, TilesBarsAndTheJobBlockOpenTheirScreens) {
    open();
    // name labels the trace, tap returns the pushed screen or nullptr, and id is the id the screen
    // should carry; it is empty for screens whose id is not checked.
    struct Case {
        const char* name;
        std::function<ui::ViewController*()> tap;
        QString id;
    };
    const Case cases[] = {
        {"gift 5", [this] { return tapAndWaitFor<SnatchGoodsDetailViewController>(giftTile(4)); }, "1005"},
        {"coupon 2", [this] { return tapAndWaitFor<SnatchGoodsDetailViewController>(couponTile(1)); },
         "2002"},
        {"activity 2",
         [this] {
             return tapAndWaitFor<FoundDetailViewController>(
                 page->homeFourActivityView()->homeActivityViews_1()->homeActivityView_2());
         },
         "4002"},
        {"job list",
         [this] {
             // The job bar's detail label opens the job list, which has no id to check.
             return tapAndWaitFor<BusinessRecruitViewController>(
                 page->businessRecruitView()->menuBar()->detailLabel());
         },
         {}},
        {"job row",
         [this] {
             return tapAndWaitFor<BusinessRecruitDetailViewController>(
                 page->businessRecruitView()->tableView()->cellForRowAtIndexPath(
                     ui::IndexPath::forRowInSection(0, 0)));
         },
         "3001"},
        {"scanner",
         [this] {
             // The scanner opens from the first item on the navigation bar's right side.
             return tapAndWaitFor<QRCodeScannerViewController>(
                 navigation->navigationBar()->rightItemViews().first());
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ViewController* screen = c.tap();
        ASSERT_NE(screen, nullptr);
        // Every screen pushed from the home page hides the bottom bar.
        EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
        if (auto* goods = dynamic_cast<SnatchGoodsDetailViewController*>(screen)) {
            EXPECT_EQ(goods->productId(), c.id);
        } else if (auto* activity = dynamic_cast<FoundDetailViewController*>(screen)) {
            EXPECT_EQ(activity->currentActivityId(), c.id);
        } else if (auto* job = dynamic_cast<BusinessRecruitDetailViewController*>(screen)) {
            EXPECT_EQ(job->viewModel()->jobId(), c.id);
        }
        // Returns to the page, then dismisses any alert the opened screen raised, so the next case
        // starts with none showing.
        goBack();
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
    }
}

// Covers the coupon tiles with no item (indexes 2 and 5, since there are only two coupons), the
// empty second activity of the second row, the gift promotion label and the carousel.
TEST_F(HomePageTest, TilesWithoutAnItemAndThePromotionOpenNothing) {
    open();
    for (ui::View* view : std::initializer_list<ui::View*>{
             couponTile(2), couponTile(5),
             page->homeFourActivityView()->homeActivityViews_2()->homeActivityView_2(),
             page->homeSnatchGoodsView()->menuBarView()->detailLabel(), page->carouselView()}) {
        // Nothing is pushed, so the top screen is still the page and the stack holds only it.
        EXPECT_EQ(tapAndWaitFor<ui::ViewController>(view), page.get());
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
    }
}
