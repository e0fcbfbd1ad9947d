// The lists and pictures inside the scrolling pages: they pass the upright wheel and drag on to their
// page (the home page's banner and job block, the merchant page's job and gift lists, the goods
// detail's pictures and review block), and with thousands of items they make views only for what is
// on screen, load only the pictures shown, and the page goes back at once. The paged lists load their
// next page as the keyboard reaches the end of what they show, as the wheel does there.

#include "goods/home_models.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_detail_appraise_view.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_view.h"
#include "merchants/found_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/image_carousel.h"
#include "platform/ui/lists/scroll_view.h"
#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"
#include "tests/support/cpu_time.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

namespace {

// Path prefix of every API endpoint the stub server answers; reply() and pagesAskedFor() add it.
const QString kApi = QStringLiteral("/custom/v1");
// Three jobs, matching the job counts of 3 passed to home() and merchant() in the scrolling cases.
constexpr auto kJobs = R"({"status":10000,"msg":"ok","job_list":[
    {"id":1,"buid":12,"shop_name":"蜀香阁火锅","requirement":"前厅服务员","updated_at":0},
    {"id":2,"buid":12,"shop_name":"蜀香阁火锅","requirement":"后厨帮工","updated_at":0},
    {"id":3,"buid":12,"shop_name":"蜀香阁火锅","requirement":"收银员","updated_at":0}]})";
// Three picture URLs, matching the picture counts of 3 passed to home() and goodsDetail() in the
// scrolling cases.
constexpr auto kPictures =
    R"(["http://127.0.0.1:1/a.png","http://127.0.0.1:1/b.png","http://127.0.0.1:1/c.png"])";

// A page, the view inside it under test, and what tells that the page has taken its replies.
struct Screen {
    ui::ViewControllerPtr controller;
    // True only once every reply the page waits on has reached its view, so show() never measures
    // a half-filled page.
    std::function<bool()> loaded;
    // Fetched only when called, after show() has loaded the page's view.
    std::function<ui::ScrollView*()> page;
    std::function<ui::View*()> inner;
};

Screen home(int pictures, int gifts, int jobs) {
    auto page = ui::ViewController::create<HomeViewController>();
    return {page,
            [page, pictures, gifts, jobs] {
                // The page is loaded when all three counts match: banner pictures, gifts and job
                // rows.
                return page->carouselView()->numberOfItems() == pictures &&
                       page->appIndexSixGiftModel()->productListCount() == gifts &&
                       page->businessRecruitView()->tableView()->numberOfRowsInSection(0) == jobs;
            },
            [page] { return page->scrollView(); },
            {}};
}

Screen merchant(int gifts, int jobs) {
    auto page = ui::ViewController::create<BusinessDetailViewController>();
    page->setBuidString(QStringLiteral("12"));
    return {page,
            [page, gifts, jobs] {
                // Both the job rows and the gift rows must match before the merchant page counts
                // as loaded.
                return page->recruitView()->tableView()->numberOfRowsInSection(0) == jobs &&
                       page->tableView()->numberOfRowsInSection(0) == gifts;
            },
            [page] { return page->scrollView(); },
            {}};
}

Screen goodsDetail(int pictures, int reviews) {
    auto page = ui::ViewController::create<SnatchGoodsDetailViewController>();
    page->setProductId(QStringLiteral("1001"));
    return {page,
            [page, pictures, reviews] {
                // Once the web view's height has moved off its initial value, the detail HTML from
                // PageTest::SetUp has been laid out.
                return page->carouselView()->numberOfItems() == pictures &&
                       page->appraiseView()->appraiseModel()->count() == reviews &&
                       page->webView()->frame().height() !=
                           SnatchGoodsDetailViewController::kWebViewInitialHeight;
            },
            [page] { return page->scrollView(); },
            {}};
}

// A page pushed over a plain root, with the stub server's replies.
class PageTest : public ::testing::Test {
protected:
    // Points the app's API host at the stub server before any page is made. It also serves the
    // detail HTML for product 1001, which goodsDetail() opens.
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        server.setReply(kApi + QStringLiteral("/product/getProductDetail/1001"),
                        {200, "<html><body><p>双人火锅套餐</p></body></html>", "text/html; charset=utf-8"});
    }
    // The looping tests also call this between cases, and the fixture calls it again after the
    // test. It waits for requests in flight, dismisses any alert left showing, and drops the
    // window and navigation so the next case starts with a fresh window.
    void TearDown() override {
        (void)driver::waitFor([] { return net::requestsInFlight() == 0; });
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        window.reset();
        navigation.reset();
    }
    void reply(const char* endpoint, const QByteArray& json) {
        server.setJsonReply(kApi + QLatin1String(endpoint), json);
    }
    // Pushes the page over a plain root so there is something to go back to. A failed ASSERT here
    // returns only from show(); the calling test carries on.
    void show(const Screen& screen) {
        navigation = ui::ViewController::create<ui::NavigationController>(
            ui::ViewController::create<ui::ViewController>());
        window = driver::showWindow(navigation);
        navigation->pushViewController(screen.controller, false);
        // Twenty seconds allows for the two-thousand-item replies of HugeListsTest.
        ASSERT_TRUE(driver::waitFor(screen.loaded, 20000));
        driver::settle();
    }

    teststub::StubServer server;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

class PageScrollingTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // Three banner pictures, no gifts and three jobs, matching home(3, 0, 3).
        reply("/common/appIndexTopImage", QByteArray(R"({"status":10000,"guide_pics":)") + kPictures + "}");
        reply("/common/appIndexSixGift", R"({"status":10000,"promotion":"","product_list":[]})");
        reply("/common/appIndexSixTicket", R"({"status":10000,"promotion":"","product_list":[]})");
        reply("/common/appIndexFourActivity", R"({"status":10000,"activity_list":[]})");
        reply("/common/appIndexFiveJob", kJobs);
        reply("/job/getJobListByBuid", kJobs);
        // Three products, matching the gift count in merchant(3, 3).
        reply("/user/getBusinessDetail", R"({"status":10000,"msg":"ok","business":{"buid":12,
              "shop_name":"蜀香阁火锅","address":"中山路18号","full_desc":"川味火锅"},"product_list":[
              {"product_id":1,"name":"双人套餐","price":99,"old_price":228,"rush_time":0},
              {"product_id":2,"name":"单人套餐","price":49,"old_price":98,"rush_time":0},
              {"product_id":3,"name":"饮品","price":9,"old_price":18,"rush_time":0}]})");
        // Three picture URLs here and two comments below, matching goodsDetail(3, 2).
        reply("/product/getProductInfo", QByteArray(R"({"status":10000,"msg":"ok","product_info":{
              "name":"双人火锅套餐","price":99,"old_price":228,"rush_time":0,"remain_count":1,"sale_count":1,
              "business":{"buid":12,"shop_name":"蜀香阁火锅","address":"中山路18号"},"pic_urls":)") +
                                             kPictures + "}}");
        reply("/comment/getBriefCommentByPid", R"({"status":10000,"msg":"ok","comment_list":[
              {"custom":{"name":"小王"},"updated_at":0,"description_score":5,"content":"很好吃"},
              {"custom":{"name":"小李"},"updated_at":0,"description_score":4,"content":"下次还来"}]})");
    }
};

} // namespace

// For each inner list or picture view, both the wheel and a drag over it must move the outer page
// while the inner view itself scrolls not at all.
TEST_F(PageScrollingTest, TheWheelAndTheDragInsideAListOrPicturesMoveThePage) {
    const struct {
        const char* where;
        std::function<Screen()> open;
        std::function<ui::View*(ui::ViewController&)> inner;
    } cases[] = {
        {"home banner", [] { return home(3, 0, 3); },
         [](ui::ViewController& page) { return static_cast<HomeViewController&>(page).carouselView(); }},
        {"home job block", [] { return home(3, 0, 3); },
         [](ui::ViewController& page) {
             return static_cast<HomeViewController&>(page).businessRecruitView()->tableView();
         }},
        {"merchant's job list", [] { return merchant(3, 3); },
         [](ui::ViewController& page) {
             return static_cast<BusinessDetailViewController&>(page).recruitView()->tableView();
         }},
        {"merchant's gift list", [] { return merchant(3, 3); },
         [](ui::ViewController& page) {
             return static_cast<BusinessDetailViewController&>(page).tableView();
         }},
        {"goods detail's pictures", [] { return goodsDetail(3, 2); },
         [](ui::ViewController& page) {
             return static_cast<SnatchGoodsDetailViewController&>(page).carouselView();
         }},
        {"goods detail's review block", [] { return goodsDetail(3, 2); },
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
        // The page must be able to scroll at all; otherwise no movement could be seen.
        ASSERT_GT(page->maximumContentOffset().y(), 0);
        for (const char* input : {"wheel", "drag"}) {
            SCOPED_TRACE(input);
            // The view's middle in the middle of the page, or as near as the page goes; the move goes
            // the way the page has room.
            const double middle = inner->convertPointToView(QRectF(inner->bounds()).center(), page).y();
            // For example, with the inner middle at y 1500 and a page 800 high, the offset becomes
            // 1100, clamped between 0 and the page's maximum.
            page->setContentOffset(
                {0, std::clamp(middle - page->bounds().height() / 2, 0.0, page->maximumContentOffset().y())});
            driver::settle();
            const double before = page->contentOffset().y();
            // At the page's end there is room only backwards, so the direction becomes -1.
            const int towardsTheEnd = before < page->maximumContentOffset().y() ? 1 : -1;
            if (QByteArray(input) == "wheel") {
                driver::wheel(inner, towardsTheEnd);
            } else {
                // Moving the finger up, a negative y, pulls the content towards the end; -40 times
                // the direction picks that way or the reverse.
                driver::drag(inner, {0, -40.0 * towardsTheEnd});
            }
            // The offset change times the direction is positive only if the page moved the way
            // asked.
            EXPECT_GT((page->contentOffset().y() - before) * towardsTheEnd, 0);
            // The inner view must pass the whole move on to the page.
            EXPECT_EQ(driver::scrolledDistance(inner), 0);
        }
        // Resets the stub waits, alerts and window before the next case opens its own page.
        TearDown();
    }
}

namespace {

// Number of items in each large list and in every jsonArray().
constexpr int kItems = 2000;
// Views a page may hold, whatever its lists: its blocks and what a screen of rows needs.
constexpr qsizetype kMostViews = 700;
// Pictures a page may ask for: those on screen and beside it.
constexpr qsizetype kMostPictureRequests = 20;
// Budget for going back, measured with cpu_time::Timer from the goBack call until the page is no
// longer on top.
constexpr qint64 kBackMilliseconds = 1000;

// Builds a JSON array of kItems elements from item(index), with commas only between elements; with
// three items it would be "[a,b,c]".
QByteArray jsonArray(const std::function<QByteArray(int)>& item) {
    QByteArray array = "[";
    for (int index = 0; index < kItems; ++index) {
        array += (index > 0 ? "," : "") + item(index);
    }
    return array + "]";
}

// Every list of the three pages holds kItems items, each with a picture of its own.
class HugeListsTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        const QByteArray origin = server.origin().toUtf8();
        // Each index has its own URL under /pictures/ on the stub server, so pictureRequests() can
        // tell picture loads from API calls.
        const auto picture = [origin](int index) -> QByteArray {
            return '"' + origin + "/pictures/" + QByteArray::number(index) + ".png\"";
        };
        const QByteArray gifts = jsonArray([&](int index) -> QByteArray {
            return R"({"product_id":)" + QByteArray::number(index) + R"(,"name":"礼品","price":9.9,)" +
                   R"("old_price":20,"rush_time":0,"index_pic_url":)" + picture(index) + "}";
        });
        // A single job keeps the job lists small; the large lists are gifts, banner and product
        // pictures, and reviews.
        const QByteArray job = R"({"status":10000,"msg":"ok","job_list":[{"id":1,"buid":12,)"
                               R"("shop_name":"蜀香阁火锅","requirement":"服务员","updated_at":0}]})";
        reply("/user/getBusinessDetail", R"({"status":10000,"msg":"ok","business":{"buid":12,)"
                                         R"("shop_name":"蜀香阁火锅"},"product_list":)" +
                                             gifts + "}");
        reply("/job/getJobListByBuid", job);
        reply("/common/appIndexTopImage", R"({"status":10000,"guide_pics":)" + jsonArray(picture) + "}");
        reply("/common/appIndexSixGift", R"({"status":10000,"promotion":"","product_list":)" + gifts + "}");
        reply("/common/appIndexSixTicket", R"({"status":10000,"promotion":"","product_list":[]})");
        reply("/common/appIndexFourActivity", R"({"status":10000,"activity_list":[]})");
        reply("/common/appIndexFiveJob", job);
        reply("/product/getProductInfo",
              R"({"status":10000,"msg":"ok","product_info":{"name":"双人火锅套餐",)"
              R"("business":{"buid":12},"pic_urls":)" +
                  jsonArray(picture) + "}}");
        reply("/comment/getBriefCommentByPid",
              R"({"status":10000,"msg":"ok","comment_list":)" + jsonArray([](int index) -> QByteArray {
                  return R"({"custom":{"name":"用户)" + QByteArray::number(index) +
                         R"("},"updated_at":0,"description_score":5,"content":"很好吃"})";
              }) + "}");
    }
    // Counts the picture requests recorded since the last clearRequests().
    [[nodiscard]] qsizetype pictureRequests() const {
        qsizetype count = 0;
        for (const teststub::RecordedRequest& request : server.requests()) {
            count += request.path.startsWith(u"/pictures/") ? 1 : 0;
        }
        return count;
    }
};

} // namespace

// Each page is checked twice: once as opened and once scrolled to its end. Both times its widget
// count must stay within kMostViews, its picture requests within kMostPictureRequests, and going
// back must take no longer than kBackMilliseconds.
TEST_F(HugeListsTest, PagesWithThousandsOfItemsMakeViewsForWhatTheyShowAndGoBackAtOnce) {
    const struct {
        const char* page;
        std::function<Screen()> open;
    } pages[] = {
        {"merchant with 2,000 gifts", [] { return merchant(kItems, 1); }},
        {"home with 2,000 banner pictures and gifts", [] { return home(kItems, kItems, 1); }},
        {"goods detail with 2,000 pictures and reviews", [] { return goodsDetail(kItems, kItems); }},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        // Clears the recorded requests so the picture count covers this page only.
        server.clearRequests();
        const Screen screen = page.open();
        show(screen);
        const QWidget* view = screen.controller->view();
        // Even with 2,000 items, only views for what is on screen and the page's blocks may exist.
        EXPECT_LE(view->findChildren<QWidget*>().size(), kMostViews);

        // At the end of the page, too.
        ui::ScrollView* scrollView = screen.page();
        // Scrolling to the end must not leave behind views for the rows scrolled past.
        scrollView->setContentOffset({0, scrollView->maximumContentOffset().y()});
        driver::settle();
        EXPECT_LE(view->findChildren<QWidget*>().size(), kMostViews);
        // Waits for loads to end so that late picture requests are counted too.
        EXPECT_TRUE(driver::waitFor([] { return net::requestsInFlight() == 0; }));
        EXPECT_LE(pictureRequests(), kMostPictureRequests);

        const cpu_time::Timer clock;
        driver::goBack(navigation.get());
        EXPECT_TRUE(
            driver::waitFor([&] { return navigation->topViewController() != screen.controller.get(); }));
        EXPECT_LE(clock.elapsed(), kBackMilliseconds);
        TearDown();
    }
}

namespace {

// Rows per page; both page makers produce ids first to first + kPageSize - 1.
constexpr int kPageSize = 10;

// For example, products(10, false) gives ids 10 to 19 with has_more false.
QByteArray products(int first, bool hasMore) {
    QByteArray items;
    for (int id = first; id < first + kPageSize; ++id) {
        items += (id > first ? "," : "") + QStringLiteral(R"({"product_id":%1,"name":"商品%1","price":9.9,)"
                                                          R"("old_price":20,"rush_time":0,"sale_count":1,)"
                                                          R"("total_count":5,"index_pic_url":""})")
                                               .arg(id)
                                               .toUtf8();
    }
    // has_more tells the list whether another page may be asked for.
    return R"({"status":10000,"msg":"ok","has_more":)" + QByteArray(hasMore ? "true" : "false") +
           R"(,"product_list":[)" + items + "]}";
}

QByteArray activities(int first, bool hasMore) {
    QByteArray items;
    for (int id = first; id < first + kPageSize; ++id) {
        items += (id > first ? "," : "") +
                 QStringLiteral(R"({"activity_id":%1,"is_recomment":0,"name":"活动%1",)"
                                R"("short_title":"老街","view_count":1,"fav_count":1,)"
                                R"("pic_count":1,"index_pic_url":"","user":{"avatar":""}})")
                     .arg(id)
                     .toUtf8();
    }
    return R"({"status":10000,"msg":"ok","has_more":)" + QByteArray(hasMore ? "true" : "false") +
           R"(,"activity_list":[)" + items + "]}";
}

// A list that loads a page at a time as the wheel pulls at its end.
struct PagedList {
    const char* name;
    const char* endpoint;
    std::function<QByteArray(int first, bool hasMore)> page;
    std::function<ui::ViewControllerPtr()> make;
    std::function<ui::TableView*(ui::ViewController&)> table;
};

// Built once and shared by every case; each entry gives the endpoint, the page maker, the screen
// factory and the table to drive.
const std::vector<PagedList>& pagedLists() {
    static const std::vector<PagedList> lists{
        {"goods list", "/product/getProductList", products,
         [] { return ui::ViewController::create<SnatchGoodsViewController>(); },
         [](ui::ViewController& screen) {
             return static_cast<SnatchGoodsViewController&>(screen).tableView();
         }},
        {"discovery feed", "/plaza/getActivityList", activities,
         [] { return ui::ViewController::create<FoundViewController>(); },
         [](ui::ViewController& screen) { return static_cast<FoundViewController&>(screen).tableView(); }},
    };
    return lists;
}

class PagedListsTest : public PageTest {
protected:
    // Installed once for the suite so that Tab and Page Down move focus among the rows.
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }

    void SetUp() override {
        PageTest::SetUp();
        reply("/city/getSubCityList", R"({"status":10000,"msg":"ok","all_city":[]})");
    }

    // The row of `table` that has the keyboard focus, or -1.
    [[nodiscard]] static int focusedRow(ui::TableView* table) {
        // Walks up from the focused widget to the first table cell inside the table. Focus may sit
        // on a button within a cell, and the walk still finds that cell's row.
        for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
            if (auto* cell = qobject_cast<ui::TableViewCell*>(widget); cell && table->isAncestorOf(cell)) {
                const std::optional<ui::IndexPath> path = table->indexPathForCell(cell);
                return path ? path->row : -1;
            }
        }
        return -1;
    }
    // Each request carries page_id either as a form field or as a query field. The missing one
    // reads as empty, so the joined string is the value that was sent.
    [[nodiscard]] QStringList pagesAskedFor(const char* endpoint) const {
        QStringList pages;
        for (const teststub::RecordedRequest& request : server.requestsTo(kApi + QLatin1String(endpoint))) {
            pages.append(request.formFields.value(QStringLiteral("page_id")) +
                         request.queryFields.value(QStringLiteral("page_id")));
        }
        return pages;
    }
};

} // namespace

// Tab onto the last row a paged list shows, or Page Down to its end, asks for its next page as the
// wheel does there; the keys then go on into the rows it brings, to the eleventh.
TEST_F(PagedListsTest, TabAndPageDownAtTheEndLoadTheNextPage) {
    for (const PagedList& list : pagedLists()) {
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_PageDown}) {
            SCOPED_TRACE(std::string(list.name) + (key == Qt::Key_Tab ? ", Tab" : ", Page Down"));
            const QString path = kApi + QLatin1String(list.endpoint);
            server.clearRequests();
            server.setJsonReply(path, list.page(0, true));
            // The first and second pages are queued in order; the second starts at id kPageSize
            // and says there is no more.
            server.queueReply(path, teststub::StubReply::json(list.page(0, true)));
            server.queueReply(path, teststub::StubReply::json(list.page(kPageSize, false)));
            const ui::ViewControllerPtr screen = list.make();
            ui::TableView* table = list.table(*screen);
            show({screen,
                  [table] { return table->numberOfRowsInSection(0) == kPageSize; },
                  [table] { return table; },
                  {}});

            // Tab down the rows, each in turn; Page Down from the first row.
            const int stopAt = key == Qt::Key_Tab ? kPageSize - 1 : 0;
            QList<int> rowsReached;
            // At most 30 Tabs. Each row is recorded once as focus enters it, even when Tab passes
            // several buttons inside that row.
            for (int tabs = 0; tabs < 30 && focusedRow(table) != stopAt; ++tabs) {
                driver::pressKey(Qt::Key_Tab);
                if (const int row = focusedRow(table); row >= 0 && !rowsReached.endsWith(row)) {
                    rowsReached.append(row);
                }
            }
            ASSERT_EQ(focusedRow(table), stopAt);
            // The expected rows are 0 to stopAt: rows 0 to 9 for Tab, only row 0 for Page Down.
            QList<int> eachRow(stopAt + 1);
            std::iota(eachRow.begin(), eachRow.end(), 0);
            EXPECT_EQ(rowsReached, eachRow) << "no row skipped, none left for a next page asked too soon";
            // Page Down is pressed up to ten times, until the second page has been asked for.
            for (int pages = 0;
                 key == Qt::Key_PageDown && pages < 10 && pagesAskedFor(list.endpoint).size() < 2; ++pages) {
                driver::pressKey(Qt::Key_PageDown);
            }
            // Twenty rows mean the second page was appended after the first.
            ASSERT_TRUE(driver::waitFor([table] { return table->numberOfRowsInSection(0) == 2 * kPageSize; }))
                << "the next page was asked for and shown";
            ASSERT_TRUE(driver::waitFor([] { return net::requestsInFlight() == 0; }));
            driver::settle();
            // page_id counts pages, not items: 0 then 1, even though the second reply's ids start
            // at kPageSize.
            EXPECT_EQ(pagesAskedFor(list.endpoint), (QStringList{"0", "1"}));
            // Tab passes the buttons inside the last row first and goes on to the first row of the next
            // page; Page Down to the first row it shows whole.
            for (int presses = 0; presses < 3 && focusedRow(table) < kPageSize; ++presses) {
                driver::pressKey(key);
            }
            // Tab must land exactly on row 10. Page Down may land on any row from 10 on.
            if (key == Qt::Key_Tab) {
                EXPECT_EQ(focusedRow(table), kPageSize);
            } else {
                EXPECT_GE(focusedRow(table), kPageSize);
            }
            // Resets the window and stub waits before the next list and key.
            TearDown();
        }
    }
}
