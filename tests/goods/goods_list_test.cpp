/*
 * Drives the snatch-goods list screen through the GoodsListTest fixture against a stubbed service.
 * Each test sets or queues replies by path, opens the screen, and acts through taps, key presses
 * or direct controller calls. It then checks the form fields of the recorded requests and the
 * rows, labels and menus shown. The screen's segment, category, area and paging state decide each
 * product-list request, and the tests follow that state across later pages, refused replies and
 * filter changes. Most checks first wait for a request or for idleness, because replies arrive
 * asynchronously.
 */
#include "goods/snatch_goods_detail_view_controller.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "tests/goods/goods_list_fixture.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <functional>

namespace {
// Request paths used both to stub replies and to look up recorded requests.
constexpr auto kList = "/product/getProductList";
constexpr auto kSubCity = "/city/getSubCityList";
} // namespace

// Checks the fields of the first requests and the cells of both segments, including how prices and
// counts are split across labels.
TEST_F(GoodsListTest, BothListsAskWithTheStateAndTheCityAndShowTheirCells) {
    // Built in local time, like the cell's clock text, so the month-day and 24-hour time expected
    // below match in any time zone.
    const qint64 afternoon = QDateTime(QDate(2026, 3, 2), QTime(15, 30, 5)).toSecsSinceEpoch();
    // Product 1 has a numeric price and counts; product 2 has a string price, which must lose its
    // trailing zeros. The false flag marks the page as the last.
    reply(kList,
          page({product(1, {{"price", 9.9}, {"old_price", 20}, {"sale_count", 3}, {"total_count", 10}}),
                product(2, {{"price", "10.00"}, {"old_price", 228.5}})},
               false));
    open();

    // No city stored: the home page's default, without writing it.
    EXPECT_FALSE(QFile::exists(CityModel::currentCityPath()));
    // With no stored city, the sub-area request and the list request both use city 10.
    EXPECT_EQ(waitForRequest(kSubCity, 1).value("city_id"), "10");
    // The first product-list request: page 0, no category, default sort, and trigger_status 1 for
    // the segment shown first.
    const auto fields = waitForRequest(kList, 1);
    EXPECT_EQ(
        fields,
        (QMultiMap<QString, QString>{
            {"page_id", "0"}, {"cat", "0"}, {"sort_id", "0"}, {"city_id", "10"}, {"trigger_status", "1"}}));
    SnatchGoodsFilterViews* filters = screen->snatchGoodsFilterViews();
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewLeft()), "全部分类");
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewMiddle()), "全省");
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewRight()), "智能排序");
    // The left filter shows its arrow, while the right filter's arrow view holds no image.
    EXPECT_TRUE(filters->snatchGoodsFilterViewLeft()->viewWithTag(SnatchGoodsView::kArrowTag)->isVisible());
    EXPECT_TRUE(static_cast<ui::ImageView*>(
                    filters->snatchGoodsFilterViewRight()->viewWithTag(SnatchGoodsView::kArrowTag))
                    ->image()
                    .isNull());
    // The city model fills from the sub-area reply; three areas are expected.
    ASSERT_TRUE(driver::waitFor([this] { return screen->cityModel()->cityArray().size() == 3; }));

    auto* running = dynamic_cast<SnatchGoodsRunningTableViewCell*>(cellAt(table(), 0));
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->titleLabel()->text(), "商品1");
    EXPECT_EQ(running->priceLabel()->text(), "￥9.9");
    EXPECT_EQ(running->oldPriceLabel()->text(), "￥20");
    // The old price is struck through.
    EXPECT_TRUE(running->oldPriceLabel()->isWithDeleteLine());
    // Each count is split into a fixed label and a number label, so the test joins them before
    // comparing.
    EXPECT_EQ(running->alreadyGrantFixLabel()->text() + running->alreadyGrantLabel()->text(), "已抢3份");
    EXPECT_EQ(running->grantFixLabel()->text() + running->grantLabel()->text(), "共10份");
    EXPECT_NE(driver::findButton(running, "马上抢"), nullptr);
    auto* second = dynamic_cast<SnatchGoodsRunningTableViewCell*>(cellAt(table(), 1));
    ASSERT_NE(second, nullptr);
    // The string "10.00" shows as "￥10": trailing zeros are dropped.
    EXPECT_EQ(second->priceLabel()->text(), "￥10");
    EXPECT_EQ(second->oldPriceLabel()->text(), "￥228.5");
    EXPECT_EQ(table()->rectForRowAtIndexPath({0, 0}).height(), 100);

    // "即将开始": upcoming products with their start on a 24-hour clock.
    reply(kList, page({product(3, {{"rush_time", afternoon}, {"total_count", 40}})}, false));
    // A tap right of centre selects the segment whose requests carry trigger_status 2.
    ASSERT_TRUE(
        driver::tapAt(screen->segmentedControl(), {screen->segmentedControl()->bounds().width() * 0.75,
                                                   screen->segmentedControl()->bounds().height() / 2}));
    // A segment change restarts paging at page 0.
    EXPECT_EQ(waitForRequest(kList, 2).value("trigger_status"), "2");
    EXPECT_EQ(waitForRequest(kList, 2).value("page_id"), "0");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(screen->tableViewState(), SnatchGoodsViewController::kUpcoming);
    auto* upcoming = dynamic_cast<SnatchGoodsTableViewCell*>(cellAt(table(), 0));
    ASSERT_NE(upcoming, nullptr);
    EXPECT_EQ(upcoming->snatchTimeFixLabel()->text(), "开抢");
    // Upcoming cells show the start as month-day, three spaces, then hours:minutes:seconds.
    EXPECT_EQ(upcoming->snatchTimeLabel()->text(), "03-02   15:30:05");
    EXPECT_EQ(upcoming->grantFixLabel()->text() + upcoming->grantLabel()->text(), "共发放40份");
    EXPECT_NE(driver::findButton(upcoming, "添加到关注日历"), nullptr);
    // The new segment's single product replaces the two rows of the first segment.
    EXPECT_EQ(table()->numberOfRowsInSection(0), 1);
}

// Rounds to two decimals and drops trailing zeros: 19.999 becomes 20, 0.05 stays, and an empty
// value gives an empty string.
TEST_F(GoodsListTest, PricesKeepTheirFraction) {
    const QList<QPair<QVariant, QString>> cases = {
        {9.9, "￥9.9"},   {10, "￥10"},     {QString("12.50"), "￥12.5"},
        {19.999, "￥20"}, {0.05, "￥0.05"}, {QVariant(), ""}};
    for (const auto& [price, text] : cases) {
        // The price is streamed into a failure message so the failing case can be identified.
        EXPECT_EQ(SnatchGoodsProductTableViewCell::priceText(price), text) << price.toString().toStdString();
    }
}

// Covers the category menu: loading, closing from the bar, two-level choice, a failed second
// level, "全部", and switching to the city menu.
TEST_F(GoodsListTest, CategoryMenuFiltersAndLetsTouchesThroughToTheFilterBar) {
    open();
    SnatchGoodsFilterViews* filters = screen->snatchGoodsFilterViews();
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    auto menu = screen->wholeCategoryMenuViewController();
    ASSERT_NE(menu, nullptr);
    ui::TableView* left = menu->leftTableView();
    ASSERT_TRUE(driver::waitFor([&] { return left->numberOfRowsInSection(0) == 3; }));
    driver::settle();
    // The first-level categories come from a GET with no query fields.
    EXPECT_EQ(requestsTo("/category/getBigCat").first().method, "GET");
    EXPECT_TRUE(requestsTo("/category/getBigCat").first().queryFields.isEmpty());
    EXPECT_EQ(rowTexts(left), (QStringList{"全部", "美食", "丽人"}));
    // Only rows that lead to a second level carry an accessory; the leading "全部" row has none.
    EXPECT_EQ(cellAt(left, 0)->accessoryView(), nullptr);
    EXPECT_NE(cellAt(left, 1)->accessoryView(), nullptr);
    // The right column stays empty until a first-level row is chosen.
    EXPECT_EQ(menu->rightTableView()->numberOfRowsInSection(0), 0);

    // The bar shows through the menu's top: its own button closes it without a request.
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    // The menu is gone at once, and the settle below shows that no new list request follows.
    EXPECT_EQ(screen->wholeCategoryMenuViewController(), nullptr);
    driver::settle();
    EXPECT_EQ(requestsTo(kList).size(), 1);

    // A second-level category: both ids are sent and the label names it.
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    menu = screen->wholeCategoryMenuViewController();
    ASSERT_TRUE(driver::waitFor([&] { return menu->leftTableView()->numberOfRowsInSection(0) == 3; }));
    driver::settle();
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 1)));
    // Choosing first-level row 1 asks for its second level with bcat_id 1.
    EXPECT_EQ(waitForRequest("/category/getSmallCat", 1).value("bcat_id"), "1");
    ASSERT_TRUE(driver::waitFor([&] { return menu->rightTableView()->numberOfRowsInSection(0) == 2; }));
    driver::settle();
    EXPECT_EQ(rowTexts(menu->rightTableView()), (QStringList{"火锅烧烤", "甜品蛋糕"}));
    ASSERT_TRUE(driver::tap(cellAt(menu->rightTableView(), 0)));
    EXPECT_EQ(screen->wholeCategoryMenuViewController(), nullptr);
    // The second list request carries both ids and restarts at page 0.
    auto fields = waitForRequest(kList, 2);
    EXPECT_EQ(fields.value("bcat_id"), "1");
    EXPECT_EQ(fields.value("scat_id"), "11");
    EXPECT_EQ(fields.value("page_id"), "0");
    // The filter label takes the second-level name.
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewLeft()), "火锅烧烤");
    ASSERT_TRUE(waitUntilIdle());

    // A failed second-level answer empties the column, so no row of the earlier category stays
    // under the new one; "全部" clears the category without a request.
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    menu = screen->wholeCategoryMenuViewController();
    ASSERT_TRUE(driver::waitFor([&] { return menu->leftTableView()->numberOfRowsInSection(0) == 3; }));
    driver::settle();
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 1)));
    ASSERT_TRUE(driver::waitFor([&] { return menu->rightTableView()->numberOfRowsInSection(0) == 2; }));
    // Only the next second-level request is answered with status 500.
    server.queueReply(path("/category/getSmallCat"), teststub::StubReply::json("", 500));
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 2)));
    // Three second-level requests: the earlier choice, the repeated choice of row 1, and the
    // failing choice of row 2.
    ASSERT_TRUE(driver::waitFor([&] { return requestsTo("/category/getSmallCat").size() == 3; }));
    // The failed answer empties the data behind the right column, not just the rows shown.
    EXPECT_TRUE(driver::waitFor([&] { return menu->subCategoryArray().isEmpty(); }));
    driver::settle();
    EXPECT_EQ(menu->rightTableView()->numberOfRowsInSection(0), 0);
    // Records the request count so the "全部" tap below can be shown to fetch no second level.
    const auto smallCatRequests = requestsTo("/category/getSmallCat").size();
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 0)));
    EXPECT_EQ(screen->wholeCategoryMenuViewController(), nullptr);
    fields = waitForRequest(kList, 3);
    // With "全部", the category ids are left out of the request, not sent empty.
    EXPECT_FALSE(fields.contains("bcat_id"));
    EXPECT_FALSE(fields.contains("scat_id"));
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewLeft()), "全部分类");
    EXPECT_EQ(requestsTo("/category/getSmallCat").size(), smallCatRequests);

    // The middle button, beneath an open category menu, swaps it for the city menu.
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewLeft()));
    ASSERT_NE(screen->wholeCategoryMenuViewController(), nullptr);
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewMiddle()));
    EXPECT_EQ(screen->wholeCategoryMenuViewController(), nullptr);
    EXPECT_NE(screen->cityMenuViewController(), nullptr);
}

// Stores Jiangsu (id 10) first; area choices must change the list's city_id but never the stored
// city.
TEST_F(GoodsListTest, CityMenuChoosesAnAreaOfTheStoredCityWithoutChangingIt) {
    // This stored city is the one the screen reads when it opens.
    ASSERT_TRUE(CityModel().saveCurrentCityWithCityInfo({{"id", "10"}, {"name", "江苏"}}));
    open();
    SnatchGoodsFilterViews* filters = screen->snatchGoodsFilterViews();
    // Each opening must send one new sub-area request for the stored city 10. The lambda returns
    // the menu only after its three rows have settled.
    const auto openMenu = [&] {
        const qsizetype before = requestsTo(kSubCity).size();
        EXPECT_TRUE(driver::tap(filters->snatchGoodsFilterViewMiddle()));
        auto menu = screen->cityMenuViewController();
        EXPECT_EQ(waitForRequest(kSubCity, before + 1).value("city_id"), "10");
        EXPECT_TRUE(driver::waitFor([&] { return menu->leftTableView()->numberOfRowsInSection(0) == 3; }));
        driver::settle();
        return menu;
    };
    auto menu = openMenu();
    EXPECT_EQ(rowTexts(menu->leftTableView()), (QStringList{"全省", "南京", "苏州"}));
    EXPECT_EQ(cellAt(menu->leftTableView(), 0)->accessoryView(), nullptr);
    // Area rows carry an accessory; the whole-province row does not.
    EXPECT_NE(cellAt(menu->leftTableView(), 2)->accessoryView(), nullptr);
    // Below the bar: the menu starts 30 points down, so the bar stays usable.
    EXPECT_EQ(menu->view()->frame().top(), 30);
    // The menu fills the screen from the bar down to the bottom.
    EXPECT_EQ(menu->view()->frame().bottom(), screen->view()->bounds().height());

    // Choosing the whole province sends the stored city's own id, 10.
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 0)));
    EXPECT_EQ(screen->cityMenuViewController(), nullptr);
    EXPECT_EQ(waitForRequest(kList, 2).value("city_id"), "10");
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewMiddle()), "全省");
    ASSERT_TRUE(waitUntilIdle());

    // An area opens its districts; "全市" stands for the area itself.
    menu = openMenu();
    // Only the next sub-area reply is replaced, and it holds one district.
    queue(kSubCity, R"({"status":10000,"msg":"ok","all_city":[{"id":"1011","name":"玄武区"}]})");
    const qsizetype before = requestsTo(kSubCity).size();
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 1)));
    // The second row's area has id 101, which becomes the sub-area request's city_id.
    EXPECT_EQ(waitForRequest(kSubCity, before + 1).value("city_id"), "101");
    ASSERT_TRUE(driver::waitFor([&] { return menu->rightTableView()->numberOfRowsInSection(0) == 2; }));
    driver::settle();
    // "全市" leads the district list, so one district gives two rows.
    EXPECT_EQ(rowTexts(menu->rightTableView()), (QStringList{"全市", "玄武区"}));
    ASSERT_TRUE(driver::tap(cellAt(menu->rightTableView(), 0)));
    // Choosing "全市" sends the area's id, 101, not a district's id.
    EXPECT_EQ(waitForRequest(kList, 3).value("city_id"), "101");
    EXPECT_EQ(filterText(filters->snatchGoodsFilterViewMiddle()), "全市");
    ASSERT_TRUE(waitUntilIdle());

    // A refused answer shows its text and keeps the column.
    menu = openMenu();
    // Status 10004 is a refusal, and its msg is what the alert must show.
    queue(kSubCity, R"({"status":10004,"msg":"城市不存在"})");
    ASSERT_TRUE(driver::tap(cellAt(menu->leftTableView(), 2)));
    EXPECT_EQ(takeAlertMessage(), "城市不存在");
    // The left column keeps its three areas, and the right column stays empty.
    EXPECT_EQ(menu->firstCityArray().size(), 3);
    EXPECT_EQ(menu->rightTableView()->numberOfRowsInSection(0), 0);
    // The middle button closes its own open menu.
    ASSERT_TRUE(driver::tap(filters->snatchGoodsFilterViewMiddle()));
    EXPECT_EQ(screen->cityMenuViewController(), nullptr);

    EXPECT_EQ(CityModel().loadCurrentCity().value_or(QVariantMap{}).value("name"), "江苏");
}

// Paging: page_id advances only when a page succeeds, a page already on its way blocks further
// pulls, and the last page stops pulls.
TEST_F(GoodsListTest, PagesAreFetchedOneAtATimeAndAFailedPageKeepsTheRows) {
    // Six products with more to come.
    reply(kList, page({product(1), product(2), product(3), product(4), product(5), product(6)}, true));
    open();
    ASSERT_EQ(productNames().size(), 6);

    // The next page, with one product that is already shown.
    queue(kList, page({product(6), product(7)}, true));
    pullAtBottom();
    EXPECT_EQ(waitForRequest(kList, 2).value("page_id"), "1");
    EXPECT_EQ(screen->loadMoreControl()->state(), ui::LoadMoreControl::State::Stopped);
    ASSERT_TRUE(waitUntilIdle());
    // Starting at index 5, the names end "商品6", "商品7": the repeated product appears once, giving
    // seven rows.
    EXPECT_EQ(productNames().mid(5), (QStringList{"商品6", "商品7"}));
    EXPECT_EQ(screen->currentPageId(), 1);

    // A refused page: the rows stay, the page number stays, the service's text is shown.
    queue(kList, R"({"status":10010,"msg":"服务繁忙"})");
    pullAtBottom();
    // Page 2 is asked for and refused, so currentPageId stays 1, and the next pull asks for page 2
    // again.
    EXPECT_EQ(waitForRequest(kList, 3).value("page_id"), "2");
    EXPECT_EQ(takeAlertMessage(), "服务繁忙");
    EXPECT_EQ(productNames().size(), 7);
    EXPECT_EQ(screen->currentPageId(), 1);

    // The pull while a page is on its way asks nothing more; a new first page waits for it.
    queue(kList, page({product(8)}, false), 300);
    pullAtBottom();
    EXPECT_EQ(waitForRequest(kList, 4).value("page_id"), "2");
    // This second pull finds page 2 pending and sends nothing.
    pullAtBottom();
    ASSERT_TRUE(
        driver::tapAt(screen->segmentedControl(), {screen->segmentedControl()->bounds().width() * 0.75,
                                                   screen->segmentedControl()->bounds().height() / 2}));
    // The fifth request is the new segment's page 0.
    EXPECT_EQ(waitForRequest(kList, 5).value("page_id"), "0");
    EXPECT_EQ(waitForRequest(kList, 5).value("trigger_status"), "2");
    ASSERT_TRUE(waitUntilIdle());
    // Five requests in total, so the second pull added none.
    EXPECT_EQ(requestsTo(kList).size(), 5);
    // The standing six-product reply fills the new first page and replaces the list; the product 8
    // page is not added to it.
    EXPECT_EQ(productNames().size(), 6);

    // Nothing more to come: a pull asks nothing.
    reply(kList, page({product(1)}, false));
    // A pull-down refresh called directly on the controller; its last-page flag turns hasMore off.
    screen->handleRefreshControl(screen->refreshControl());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(screen->hasMore());
    pullAtBottom();
    driver::settle();
    // Still six requests: no page is asked for after the last one.
    EXPECT_EQ(requestsTo(kList).size(), 6);
    EXPECT_EQ(screen->loadMoreControl()->state(), ui::LoadMoreControl::State::Stopped);
}

// A new filter starts a new list: when its first page fails, the old filter's rows and paging
// are gone, so a pull at the bottom cannot ask for a later page of the new filter. Another first
// page of the same filter (a pull-down, coming back on screen) replaces the rows only on success.
TEST_F(GoodsListTest, AFailedFirstPageEmptiesTheListOnlyWhenTheFilterChanged) {
    // Each case names an action that asks for a first page again, and says whether that action
    // changes the filter.
    const struct {
        const char* action;
        std::function<void(SnatchGoodsViewController*)> act;
        bool newFilter;
    } cases[] = {
        {"segment",
         [](SnatchGoodsViewController* list) {
             ui::SegmentedControl* segments = list->segmentedControl();
             driver::tapAt(segments, {segments->bounds().width() * 0.75, segments->bounds().height() / 2});
         },
         true},
        {"category",
         [](SnatchGoodsViewController* list) {
             list->selectedFirstCategoryInfoSecondCategoryInfo(
                 QVariantMap{{"id", "1"}, {"name", "美食"}}, QVariantMap{{"id", "11"}, {"name", "火锅烧烤"}});
         },
         true},
        {"area",
         [](SnatchGoodsViewController* list) {
             // The city menu is opened before the area choice is handed to the list.
             driver::tap(list->snatchGoodsFilterViews()->snatchGoodsFilterViewMiddle());
             list->selectedCityInfoSubCityInfo(QVariantMap{{"id", "10"}, {"name", "江苏"}},
                                               QVariantMap{{"id", "101"}, {"name", "南京"}});
         },
         true},
        {"pull-down",
         [](SnatchGoodsViewController* list) { list->handleRefreshControl(list->refreshControl()); }, false},
        {"appearing", [](SnatchGoodsViewController* list) { list->viewWillAppear(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // Each round starts fresh with two products, then loads one more page, so currentPageId is
        // 1 before the action.
        reply(kList, page({product(1), product(2)}, true));
        open();
        queue(kList, page({product(3)}, true));
        pullAtBottom();
        ASSERT_TRUE(driver::waitFor([this] { return productNames().size() == 3; }));
        ASSERT_TRUE(waitUntilIdle());
        // The count before the action; requests after it are counted from here.
        const qsizetype asked = requestsTo(kList).size();

        // A standing refusal, so any first page asked for now fails.
        reply(kList, R"({"status":10010,"msg":"服务繁忙"})");
        c.act(screen.get());
        EXPECT_EQ(waitForRequest(kList, asked + 1).value("page_id"), "0");
        EXPECT_EQ(takeAlertMessage(), "服务繁忙");
        ASSERT_TRUE(waitUntilIdle());
        // For the same filter, the rows, the page and hasMore all survive the failure.
        if (!c.newFilter) {
            EXPECT_EQ(productNames(), (QStringList{"商品1", "商品2", "商品3"}));
            EXPECT_EQ(screen->currentPageId(), 1);
            EXPECT_TRUE(screen->hasMore());
            continue;
        }
        EXPECT_TRUE(productNames().isEmpty());
        EXPECT_EQ(table()->numberOfRowsInSection(0), 0);
        EXPECT_EQ(screen->currentPageId(), 0);
        EXPECT_FALSE(screen->hasMore());
        // With hasMore off after the failure, this pull must send nothing.
        pullAtBottom();
        driver::settle();
        EXPECT_EQ(requestsTo(kList).size(), asked + 1) << "no later page of a list that has none";

        // A successful first page then fills the new filter's list.
        reply(kList, page({product(7)}, false));
        screen->handleRefreshControl(screen->refreshControl());
        EXPECT_EQ(waitForRequest(kList, asked + 2).value("page_id"), "0");
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(productNames(), QStringList{"商品7"});
    }
}

// Offline, the sub-area and product requests of an appearance fail together: one notice.
TEST_F(GoodsListTest, OfflineTheTabShowsOneAlert) {
    // Port 1 on the local host, so every request of the appearance fails.
    foundation::Settings::shared().setValue(QStringLiteral("service/api_host"),
                                            QStringLiteral("http://127.0.0.1:1"));
    open();
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    // Waits 300 ms to be sure no second alert follows the first.
    EXPECT_FALSE(driver::waitFor([] { return ui::AlertView::visibleAlerts().size() > 1; }, 300));
    EXPECT_EQ(takeAlertMessage(), "当前网络不可达，请检查网络连接");
    // Taking the message dismisses the alert.
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

// Following needs a token: a null token and an empty token each push the login screen, and only a
// real token sends a follow request.
TEST_F(GoodsListTest, FollowingAnUpcomingProductNeedsALogin) {
    reply(kList, page({product(123)}, false));
    reply("/relate/followProduct", R"({"status":10000,"msg":"ok"})");
    open();
    ASSERT_TRUE(
        driver::tapAt(screen->segmentedControl(), {screen->segmentedControl()->bounds().width() * 0.75,
                                                   screen->segmentedControl()->bounds().height() / 2}));
    ASSERT_TRUE(driver::waitFor([this] { return requestsTo(kList).size() == 2; }));
    ASSERT_TRUE(waitUntilIdle());
    const auto followButton = [this] { return driver::findButton(cellAt(table(), 0), "添加到关注日历"); };

    // The first pass never signs in, leaving a null token; the second signs in with an empty
    // token.
    for (const QString& token : {QString(), QStringLiteral("")}) {
        if (!token.isNull()) {
            signIn(token);
        }
        ASSERT_TRUE(driver::tap(followButton()));
        ASSERT_TRUE(driver::waitFor([this] { return navigation->viewControllers().size() == 2; }));
        EXPECT_STREQ(navigation->topViewController()->metaObject()->className(), "NewLoginViewController");
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed());
        // Popped without animation so the next tap finds the list on top again.
        navigation->popViewController(false);
        ASSERT_TRUE(waitUntilIdle());
    }
    // Neither signed-out tap reached the service.
    EXPECT_TRUE(requestsTo("/relate/followProduct").isEmpty());

    signIn("token-1");
    ASSERT_TRUE(driver::tap(followButton()));
    const auto fields = waitForRequest("/relate/followProduct", 1);
    // The request carries the token, the product id and is_follow 1.
    EXPECT_EQ(fields, (QMultiMap<QString, QString>{
                          {"access_token", "token-1"}, {"product_id", "123"}, {"is_follow", "1"}}));
    EXPECT_EQ(takeAlertMessage(), "关注成功");

    // A refused follow shows the service's message.
    reply("/relate/followProduct", R"({"status":10002,"msg":"登录已失效"})");
    ASSERT_TRUE(driver::tap(followButton()));
    EXPECT_EQ(takeAlertMessage(), "登录已失效");
}

// Both a tap on the row and a tap on its button push the detail screen with the row's product id
// and picture.
TEST_F(GoodsListTest, ARowOrItsButtonOpensTheGoodsDetail) {
    // Product 124 uses the fixture's default picture URL, which the check below expects to have
    // the same form as product 123's.
    reply(kList, page({product(123, {{"index_pic_url", "http://127.0.0.1:1/images/123.png"}}), product(124)},
                      false));
    // Every detail fetch is refused, so each opening of the detail screen raises that alert.
    reply("/product/getProductInfo", R"({"status":10004,"msg":"商品不存在"})");
    open();
    struct Case {
        const char* how;
        std::function<bool()> tap;
        QString productId;
    };
    const QList<Case> cases = {
        {"row",
         [this] {
             // A tap near the left edge of the row, away from its button.
             return driver::tapAt(cellAt(table(), 0), {20, 50});
         },
         "123"},
        {"马上抢", [this] { return driver::tap(driver::findButton(cellAt(table(), 1), "马上抢")); }, "124"},
    };
    for (const Case& test : cases) {
        ASSERT_TRUE(test.tap()) << test.how;
        ASSERT_TRUE(driver::waitFor([this] { return navigation->viewControllers().size() == 2; }))
            << test.how;
        auto* detail = dynamic_cast<SnatchGoodsDetailViewController*>(navigation->topViewController());
        ASSERT_NE(detail, nullptr) << test.how;
        EXPECT_EQ(detail->productId(), test.productId);
        EXPECT_EQ(detail->snatchProductImageUrl(),
                  QStringLiteral("http://127.0.0.1:1/images/%1.png").arg(test.productId));
        EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
        EXPECT_EQ(takeAlertMessage(), "商品不存在");
        navigation->popViewController(false);
        ASSERT_TRUE(waitUntilIdle());
        // Coming back leaves no row selected.
        EXPECT_FALSE(table()->indexPathForSelectedRow().has_value());
    }
}

// Replies keep the menus alive; when the list and its window have gone meanwhile, they are dropped.
TEST_F(GoodsListTest, MenuRepliesAfterTheListHasGoneAreDropped) {
    // The menu replies are held back 200 ms, and the screen and window are torn down before they
    // arrive.
    open();
    queue("/category/getBigCat", R"({"status":10000,"msg":"ok","big_cat":[]})", 200);
    ASSERT_TRUE(driver::tap(screen->snatchGoodsFilterViews()->snatchGoodsFilterViewLeft()));
    ASSERT_TRUE(driver::waitFor([this] { return requestsTo("/category/getBigCat").size() == 1; }));
    // Torn down window first, then navigation, then the screen.
    window.reset();
    navigation.reset();
    screen.reset();
    open();
    queue(kSubCity, R"({"status":10000,"msg":"ok","all_city":[]})", 200);
    ASSERT_TRUE(driver::tap(screen->snatchGoodsFilterViews()->snatchGoodsFilterViewMiddle()));
    // Three sub-area requests: one from each opening of the screen, plus one from the city menu.
    ASSERT_TRUE(driver::waitFor([this] { return requestsTo(kSubCity).size() == 3; }));
    window.reset();
    navigation.reset();
    screen.reset();
    // Waits past the 200 ms delay; any late reply must not raise an alert.
    QTest::qWait(400);
    EXPECT_EQ(driver::visibleAlert(), nullptr);
}

// A menu holds the keyboard: its first row has the focus once it shows rows, Tab goes round the
// menu only, and Escape closes it as the filter's button does.
TEST_F(GoodsListTest, MenusHoldTheKeyboardAndEscapeClosesThem) {
    // Turns on keyboard navigation before the screen is shown.
    ui::installKeyboardNavigation();
    open();
    SnatchGoodsFilterViews* filters = screen->snatchGoodsFilterViews();
    const struct {
        const char* name;
        ui::View* filter;
        std::function<ui::ViewController*()> menu;
    } menus[] = {
        {"categories", filters->snatchGoodsFilterViewLeft(),
         [this] { return screen->wholeCategoryMenuViewController().get(); }},
        {"areas", filters->snatchGoodsFilterViewMiddle(),
         [this] { return screen->cityMenuViewController().get(); }},
    };
    for (const auto& each : menus) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(driver::tap(each.filter));
        ui::ViewController* menu = each.menu();
        ASSERT_NE(menu, nullptr);
        // Focus is checked only after the menu shows cells.
        ASSERT_TRUE(
            driver::waitFor([menu] { return !menu->view()->findChildren<ui::TableViewCell*>().isEmpty(); }));
        driver::settle();
        // Every stop in the window's focus chain lies inside the menu.
        const QList<ui::View*> stops = ui::keyboardFocusChain(window.get());
        ASSERT_FALSE(stops.isEmpty());
        for (ui::View* stop : stops) {
            EXPECT_TRUE(menu->view()->isAncestorOf(stop));
        }
        // Tab keeps the focus inside the menu.
        driver::pressKey(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && menu->view()->isAncestorOf(focus));
        // Escape closes the menu, as a second tap on its filter does.
        driver::pressKey(Qt::Key_Escape);
        EXPECT_EQ(each.menu(), nullptr);
    }
}
