/*
 * Tests the discovery feed (FoundViewController), its search bar view, and the activity detail
 * screen (FoundDetailViewController) against replies from _server. The feed tests queue one reply
 * per request to check paging: the page_id sent, what a failed or slow page does, how a pull-down
 * and bottom pulls interact, and when has_more stops further requests. The detail tests check the
 * head row, the goods and picture items built from activity_item, the price layout in goods rows
 * after scrolling, failures, and a missing id.
 */
#include "goods/snatch_goods_detail_view_controller.h"
#include "merchants/found_detail_view_controller.h"
#include "merchants/found_detail_views.h"
#include "merchants/found_search_bar_view.h"
#include "merchants/found_view_controller.h"
#include "merchants/found_views.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/search_bar.h"
#include "platform/ui/controls/text_field.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/load_more_control.h"
#include "platform/ui/lists/refresh_control.h"
#include "tests/merchants/merchants_fixture.h"
#include "widgets/delete_line_label.h"

namespace {

constexpr auto kListPath = "/custom/v1/plaza/getActivityList";
constexpr auto kInfoPath = "/custom/v1/plaza/getActivityInfo";

// One activity entry. recommended fills is_recomment, which picks the row's cell class, and
// shortTitle lets a test supply a long text.
QString activity(int id, int recommended, const QString& shortTitle = QStringLiteral("老街与咖啡")) {
    return QStringLiteral(R"({"activity_id":%1,"is_recomment":%2,"name":"活动%1","short_title":"%3",
        "view_count":120,"fav_count":7,"pic_count":9,"index_pic_url":"","user":{"avatar":""}})")
        .arg(id)
        .arg(recommended)
        .arg(shortTitle);
}

// A successful list page. Odd ids are marked recommended through id % 2, and hasMore fills
// has_more, which decides whether a later bottom pull asks for another page.
teststub::StubReply page(const QList<int>& ids, bool hasMore) {
    QStringList items;
    for (int id : ids) {
        items << activity(id, id % 2);
    }
    return teststub::StubReply::json(QStringLiteral(R"({"status":10000,"msg":"状态正常","has_more":%1,
        "activity_list":[%2]})")
                                         .arg(hasMore ? "true" : "false", items.join(','))
                                         .toUtf8());
}

class DiscoveryFeed : public MerchantScreenTest {
protected:
    std::shared_ptr<FoundViewController> open() {
        auto feed = ui::ViewController::create<FoundViewController>();
        show(feed);
        return feed;
    }
    // The ids of the rows shown, in order.
    static QStringList shownIds(FoundViewController& feed) {
        QStringList ids;
        // activityListArray is empty until the first reply arrives; treating that as an empty list
        // lets waitFor poll before any load.
        for (const QVariant& item : feed.activityListArray().value_or(QVariantList())) {
            ids << item.toMap().value("activity_id").toString();
        }
        return ids;
    }
    // count is the total number of requests _server has seen, not just list requests. settle then
    // lets the screen handle the reply.
    void waitForRequest(qsizetype count) {
        ASSERT_TRUE(_server.waitForRequests(count));
        driver::settle();
    }
    // The page_id of each list request in the order sent, showing which page each pull asked for.
    QStringList sentPages() const {
        QStringList pages;
        for (const auto& request : _server.requestsTo(kListPath)) {
            pages << request.formFields.value("page_id");
        }
        return pages;
    }
};

TEST_F(DiscoveryFeed, AFailedPageInTheMiddleIsAskedForAgainNotSkipped) {
    // Replies are used in order: page 0 with ids 1 and 2, a failure, page 1 with 3 and 4, and a
    // last page with 5 and has_more false.
    _server.queueReply(kListPath, page({1, 2}, true));
    _server.queueReply(kListPath, teststub::StubReply::json(R"({"status":10500,"msg":"服务器忙"})"));
    _server.queueReply(kListPath, page({3, 4}, true));
    _server.queueReply(kListPath, page({5}, false));
    auto feed = open();
    waitForRequest(1);
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed).size() == 2; }));

    feed->insertRowAtBottom();
    waitForRequest(2);
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "服务器忙");
    driver::tapAlertButton("确定");
    // A failed page leaves the rows and has_more unchanged, so the next bottom pull repeats page
    // 1.
    EXPECT_EQ(shownIds(*feed), QStringList({"1", "2"}));
    EXPECT_TRUE(feed->hasMore());

    feed->insertRowAtBottom();
    waitForRequest(3);
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed).size() == 4; }));
    feed->insertRowAtBottom();
    waitForRequest(4);
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed).size() == 5; }));
    // page_id goes 0, 1, 1, 2: the failed page 1 is asked for again instead of skipping to 2.
    EXPECT_EQ(sentPages(), QStringList({"0", "1", "1", "2"}));
    EXPECT_EQ(shownIds(*feed), QStringList({"1", "2", "3", "4", "5"}));

    // The last page said no more: the bottom pull sends nothing.
    feed->insertRowAtBottom();
    driver::settle();
    EXPECT_EQ(_server.requestsTo(kListPath).size(), 4);
    // The load-more control ends in Stopped once no pages remain.
    EXPECT_EQ(feed->loadMoreControl()->state(), ui::LoadMoreControl::State::Stopped);
}

TEST_F(DiscoveryFeed, OneLoadAtATimeAndAPullDownReplacesTheRows) {
    _server.queueReply(kListPath, page({1, 2}, true));
    // The second reply, page 1, is held back 300 ms so the pull-down arrives while it is in
    // flight.
    auto slow = page({3}, true);
    slow.delayMilliseconds = 300;
    _server.queueReply(kListPath, slow);
    _server.queueReply(kListPath, page({8, 9}, true));
    auto feed = open();
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed).size() == 2; }));

    feed->insertRowAtBottom();
    ASSERT_TRUE(_server.waitForRequests(2));
    // A pull-down while page 1 is on its way is not lost: the first page follows that load and
    // replaces the rows. Another bottom pull meanwhile asks nothing.
    feed->handleRefreshControl();
    feed->insertRowAtBottom();
    // The pull-down does not show refreshing while the page 1 load runs.
    EXPECT_FALSE(feed->refreshControl()->isRefreshing());
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed) == QStringList({"8", "9"}); }));
    driver::settle();
    // Only three list requests go out: page 0, the delayed page 1, and page 0 again for the
    // pull-down. The extra bottom pull sends nothing.
    EXPECT_EQ(sentPages(), QStringList({"0", "1", "0"}));
    // After the replacing load the feed is back on page 0, and that reply's has_more true keeps
    // further pages open.
    EXPECT_EQ(feed->currentPageId(), 0);
    EXPECT_TRUE(feed->hasMore());
}

TEST_F(DiscoveryFeed, RowsWithAndWithoutTheRecommendStrip) {
    // Three rows: a recommended one, a plain one, and a plain one whose short title is 60 copies
    // of one character, to make its text wrap.
    _server.setJsonReply(kListPath,
                         QStringLiteral(R"({"status":10000,"has_more":false,"activity_list":[%1,%2,%3]})")
                             .arg(activity(1, 1), activity(2, 0), activity(3, 0, QString(60, QChar(0x6587))))
                             .toUtf8());
    auto feed = open();
    ASSERT_TRUE(driver::waitFor([&] { return shownIds(*feed).size() == 3; }));
    driver::settle();
    EXPECT_EQ(feed->navigationItem()->title(), "发现");
    EXPECT_EQ(feed->tabBarItem()->tag(), 3);

    // is_recomment 1 and 0 give different cell classes, FoundTableViewCell and
    // FoundTableViewWithNoRecommendViewCell.
    auto* recommended = qobject_cast<FoundTableViewCell*>(feed->tableView()->cellForRowAtIndexPath({0, 0}));
    auto* plain = qobject_cast<FoundTableViewWithNoRecommendViewCell*>(
        feed->tableView()->cellForRowAtIndexPath({0, 1}));
    ASSERT_NE(recommended, nullptr);
    ASSERT_NE(plain, nullptr);
    // The favourite count gets the "次" suffix only in the recommended cell; the view count has it
    // in both.
    EXPECT_EQ(recommended->foundImageInfoView()->favCountLabel()->text(), "7次");
    EXPECT_EQ(plain->foundImageInfoView()->favCountLabel()->text(), "7");
    for (FoundActivityCell* cell : std::initializer_list<FoundActivityCell*>{recommended, plain}) {
        EXPECT_EQ(cell->foundImageInfoView()->viewCountLabel()->text(), "120次");
        EXPECT_EQ(cell->foundImageInfoView()->picCountLabel()->text(), "9");
        EXPECT_EQ(cell->foundImageInfoView()->picCountFixLabel()->text(), "图");
    }
    EXPECT_TRUE(driver::visibleTexts(recommended).contains("推荐专题活动"));
    EXPECT_FALSE(driver::visibleTexts(plain).contains("推荐专题活动"));

    const double recommendedHeight = feed->tableView()->rectForRowAtIndexPath({0, 0}).height();
    const double plainHeight = feed->tableView()->rectForRowAtIndexPath({0, 1}).height();
    const double longTextHeight = feed->tableView()->rectForRowAtIndexPath({0, 2}).height();
    // The recommend strip adds about 30 points to a row, and the long short title makes the third
    // row taller than a plain one.
    EXPECT_NEAR(recommendedHeight - plainHeight, 30, 0.5);
    EXPECT_GT(plainHeight, 185);
    EXPECT_GT(longTextHeight, plainHeight);
    driver::saveScreenshot(_window.get(), "discovery-feed");

    ASSERT_TRUE(driver::tap(plain));
    auto* detail = waitForTop<FoundDetailViewController>();
    ASSERT_NE(detail, nullptr);
    // Tapping the plain row opens activity 2, with the bottom bar hidden.
    EXPECT_EQ(detail->currentActivityId(), "2");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
}

TEST_F(DiscoveryFeed, AnEmptyFirstPageShowsNoRowsAndTheBottomPullSendsNothing) {
    // An empty activity_list with has_more false makes the list present but empty.
    _server.setJsonReply(kListPath, R"({"status":10000,"has_more":false,"activity_list":[]})");
    auto feed = open();
    ASSERT_TRUE(driver::waitFor([&] { return feed->activityListArray().has_value(); }));
    EXPECT_EQ(feed->tableView()->numberOfRowsInSection(0), 0);
    feed->insertRowAtBottom();
    driver::settle();
    // Only the first request was sent; the bottom pull adds none.
    EXPECT_EQ(_server.requests().size(), 1);
}

class ActivityDetail : public MerchantScreenTest {
protected:
    std::shared_ptr<FoundDetailViewController> open(const QString& id) {
        auto detail = ui::ViewController::create<FoundDetailViewController>();
        // The id is set before the screen is shown, so the first request carries it.
        detail->setCurrentActivityId(id);
        show(detail);
        return detail;
    }
};

// The search bar view, placed at its own size at the top of a screen.
TEST_F(DiscoveryFeed, TheSearchBarViewHoldsItsBarThirtyPointsInAndATouchBesideItEndsTyping) {
    // Hosts the view in a bare ViewController and pins only its top and leading edges, so the size
    // 320 by 60 comes from FoundSearchBarView itself.
    auto screen = ui::ViewController::create<ui::ViewController>();
    show(screen);
    auto* searchView = new FoundSearchBarView;
    searchView->setTranslatesAutoresizingMaskIntoConstraints(false);
    screen->view()->addSubview(searchView);
    ui::makeConstraints(searchView, [&](ui::ConstraintMaker& make) {
        make.top.equalTo(screen->topLayoutGuide()->bottom());
        make.leading.equalTo(screen->view());
    });
    driver::settle();
    EXPECT_EQ(searchView->frame().size(), QSizeF(320, 60));
    EXPECT_EQ(searchView->backgroundColor(), ui::Color::whiteColor());
    auto* bar = qobject_cast<ui::SearchBar*>(searchView->viewWithTag(FoundSearchBarView::kSearchBarTag));
    // The bar found by kSearchBarTag must be the same object that searchBar() returns.
    ASSERT_EQ(bar, searchView->searchBar());
    // The bar is held 30 points in from each side (30 + 260 + 30 = 320) and centred vertically:
    // (60 - 44) / 2 = 8.
    EXPECT_EQ(bar->frame(), QRectF(30, 8, 260, 44));
    EXPECT_EQ(bar->placeholder(), "输入名称，地点");
    EXPECT_EQ(bar->barTintColor(), ui::Color::whiteColor());
    const QPixmap background = bar->searchFieldBackgroundImageForState(ui::ControlStateNormal);
    EXPECT_FALSE(background.isNull());
    // The bar's normal-state background image is the one its search field actually uses.
    EXPECT_EQ(bar->searchField()->background().toImage(), background.toImage());
    driver::saveScreenshot(searchView->window(), "found-search-bar");

    driver::typeText(bar->searchField(), "老街");
    EXPECT_TRUE(bar->searchField()->isFirstResponder());
    // A tap at (10, 30), left of the bar, ends editing but keeps the typed text.
    driver::tapAt(searchView, {10, 30});
    EXPECT_FALSE(bar->searchField()->isFirstResponder());
    EXPECT_EQ(bar->text(), "老街");
}

TEST_F(ActivityDetail, AHeadRowThenGoodsAndPictureItems) {
    // Two goods items (itype 1), one with a numeric product_id and one with a string product_id,
    // surround a picture item (itype 2). With the head row that makes four rows.
    _server.setJsonReply(kInfoPath, R"({"status":10000,"msg":"状态正常",
        "activity":{"name":"周末去喝咖啡","short_title":"老街、小河","view_count":1203,"fav_count":88,
                    "publish_at":"1天前","index_pic_url":"","user":{"name":"阿鱼","avatar":""}},
        "activity_item":[
          {"itype":1,"product_id":1024,"short_title":"阿鱼推荐","pack_desc":"限量抢购","index_pic_url":"",
           "product":{"name":"手冲咖啡","price":9.9,"old_price":19.9,"sale_count":25}},
          {"itype":2,"short_title":"现场","index_pic_url":""},
          {"itype":1,"product_id":"1025","short_title":"再来一杯","pack_desc":"","index_pic_url":"",
           "product":{"name":"拿铁","price":12,"old_price":20,"sale_count":3}}]})");
    auto detail = open("4001");
    ASSERT_TRUE(_server.waitForRequests(1));
    // The activity id goes out as the form field id.
    EXPECT_EQ(_server.lastRequest().formFields.value("id"), "4001");
    ASSERT_TRUE(driver::waitFor([&] { return detail->tableView()->numberOfRowsInSection(0) == 4; }));
    driver::settle();
    EXPECT_EQ(detail->navigationItem()->title(), "详情");

    auto* head =
        qobject_cast<FoundDetailHeadTableViewCell*>(detail->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(head, nullptr);
    // The author's name gets a "by " prefix, and the counts are shown as plain numbers.
    EXPECT_EQ(head->foundImageDetailHeadView()->authorNameLabel()->text(), "by 阿鱼");
    EXPECT_EQ(head->foundImageDetailHeadView()->viewCountLabel()->text(), "1203");
    EXPECT_EQ(head->foundImageDetailHeadView()->favCountLabel()->text(), "88");
    EXPECT_EQ(head->foundImageDetailHeadView()->publishLabel()->text(), "1天前");

    const auto item = [&](int row) {
        return qobject_cast<FoundImageDetailContentTableViewCell*>(
            detail->tableView()->cellForRowAtIndexPath({0, row}));
    };
    ASSERT_NE(item(1), nullptr);
    FoundImageDetailContentView* goods = item(1)->foundImageDetailContentView();
    // A goods item shows a price bar with the sale price, the struck-through old price and the
    // sale count. The picture item in row 2 has no bar and no short title.
    EXPECT_NE(goods->barView()->superview(), nullptr);
    EXPECT_EQ(goods->salePriceLabel()->text(), "￥9.9元/");
    EXPECT_EQ(goods->saleOldPriceLabel()->text(), "￥19.9元");
    EXPECT_TRUE(goods->saleOldPriceLabel()->isWithDeleteLine());
    EXPECT_EQ(goods->saleCountLabel()->text(), "销售个数：25");
    EXPECT_EQ(item(1)->shortTitleLabel()->text(), "阿鱼推荐");
    EXPECT_EQ(item(1)->detailLabel()->text(), "限量抢购");
    ASSERT_NE(item(2), nullptr);
    EXPECT_EQ(item(2)->foundImageDetailContentView()->barView()->superview(), nullptr);
    EXPECT_TRUE(item(2)->shortTitleLabel()->text().isEmpty());
    driver::saveScreenshot(_window.get(), "activity-detail");

    // A picture item ignores taps; a goods item opens its product by the id's text.
    detail->tableViewDidSelectRowAtIndexPath(detail->tableView(), {0, 2});
    detail->tableViewDidSelectRowAtIndexPath(detail->tableView(), {0, 0});
    driver::settle();
    // Neither the picture item nor the head row pushed anything, so the stack depth stays 1.
    EXPECT_EQ(depth(), 1u);
    ASSERT_TRUE(driver::tap(item(1)));
    auto* product = waitForTop<SnatchGoodsDetailViewController>();
    ASSERT_NE(product, nullptr);
    // product_id 1024 arrives as a JSON number and is passed on as the text "1024".
    EXPECT_EQ(product->productId(), "1024");
    waitForGoodsDetailReply();
}

TEST_F(ActivityDetail, TheGoodsBarKeepsItsPricesAtTheRightAfterScrolling) {
    // The name takes the room the prices leave; the struck-through old price stays as wide as its text,
    // however often the rows are laid out again.
    QStringList items;
    // Six goods items plus the head row make seven rows, enough for the table to scroll.
    for (int id = 1; id <= 6; ++id) {
        items << QStringLiteral(
                     R"({"itype":1,"product_id":%1,"short_title":"推荐","pack_desc":"限量","index_pic_url":"",
            "product":{"name":"充电头","price":9.9,"old_price":59,"sale_count":%1}})")
                     .arg(id);
    }
    _server.setJsonReply(kInfoPath, QStringLiteral(R"({"status":10000,"msg":"状态正常",
        "activity":{"name":"好物","short_title":"小物","view_count":1,"fav_count":1,"publish_at":"1天前",
                    "index_pic_url":"","user":{"name":"老周","avatar":""}},"activity_item":[%1]})")
                                        .arg(items.join(','))
                                        .toUtf8());
    auto detail = open("4001");
    ASSERT_TRUE(driver::waitFor([&] { return detail->tableView()->numberOfRowsInSection(0) == 7; }));
    driver::settle();
    const auto expectPricesAtTheRight = [&](const char* when) {
        for (ui::TableViewCell* cell : detail->tableView()->visibleCells()) {
            auto* item = qobject_cast<FoundImageDetailContentTableViewCell*>(cell);
            if (!item) {
                continue;
            }
            FoundImageDetailContentView* goods = item->foundImageDetailContentView();
            const QRectF old = goods->saleOldPriceLabel()->frame();
            // The old price ends 8 points from the bar's right edge and stays within 1 point of
            // its text's width; the sale price ends exactly where the old price starts.
            EXPECT_DOUBLE_EQ(old.right(), goods->frame().width() - 8) << when;
            EXPECT_NEAR(old.width(), goods->saleOldPriceLabel()->intrinsicContentSize().width(), 1) << when;
            EXPECT_DOUBLE_EQ(goods->salePriceLabel()->frame().right(), old.left()) << when;
        }
    };
    expectPricesAtTheRight("first shown");
    // Scrolling down and back lays the rows out again, and the same checks must still hold.
    for (const double y : {250.0, 600.0, 0.0}) {
        detail->tableView()->setContentOffset({0, y});
        driver::settle();
    }
    expectPricesAtTheRight("scrolled down and back");
}

TEST_F(ActivityDetail, AFailureKeepsTheEmptyHeadRow) {
    // On failure msg is shown, and only the empty head row remains.
    _server.setJsonReply(kInfoPath, R"({"status":10004,"msg":"活动不存在"})");
    auto detail = open("1");
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "活动不存在");
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(ActivityDetail, WithoutAnIdItSaysSoAndSendsNothing) {
    // An empty id alerts "未找到该活动" and sends no request.
    open(QString());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "未找到该活动");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

} // namespace
