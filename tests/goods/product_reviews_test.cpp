/*
 * Tests a product's review block and its full review list against the stub server of
 * GoodsDetailTest, checking what the tables show. Helpers build review JSON and whole pages of it.
 * ProductReviewsTest::openFullList pushes the full-list screen over a fresh navigation stack and
 * waits for its first page. Later drags past the end ask for more pages, which pagesAskedFor and
 * shownIds read back from the recorded requests and from the model. The brief block is reached
 * through the product page's appraise view. A last test, with no fixture, compares a review cell's
 * summed height with the height its constraints solve to.
 */
#include "goods/snatch_detail_appraise_cell.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "reviews/more_cell.h"
#include "tests/goods/goods_detail_fixture.h"
#include "tests/goods/review_list_drag.h"

#include <algorithm>

#include <QAccessible>
#include <QJsonArray>

namespace {

// A review; `pictures` of them with picture URLs.
QJsonObject review(int id, int pictures = 0,
                   const QString& content = QStringLiteral("味道不错，下次还来。")) {
    // One URL per picture, numbered from 0, so a review with `pictures` 3 carries three distinct
    // entries in pic_urls.
    QJsonArray urls;
    for (int i = 0; i < pictures; ++i) {
        urls.append(QStringLiteral("http://127.0.0.1:1/comment/%1-%2.png").arg(id).arg(i));
    }
    // The score cycles through 1 to 5 by id: id 1 gives 2, id 4 gives 5, id 5 gives 1. The name
    // reads back in the cell title.
    return {{"comment_id", id},
            {"custom", QJsonObject{{"name", QStringLiteral("用户%1").arg(id)}, {"avatar", ""}}},
            {"updated_at", 1767139200},
            {"description_score", 1 + id % 5},
            {"content", content},
            {"pic_urls", urls}};
}

// Status 10000 is the accepted reply. The tests pass another status to build a refused page whose
// items must be ignored.
QByteArray reviewPage(const QList<int>& ids, int status = 10000) {
    QJsonArray list;
    for (int id : ids) {
        list.append(review(id));
    }
    return QJsonDocument(QJsonObject{{"status", status}, {"msg", "ok"}, {"comment_list", list}}).toJson();
}

// Adds a full-list screen to the goods detail fixture, plus readers of what was requested and what
// is shown.
class ProductReviewsTest : public GoodsDetailTest {
protected:
    // The full list of the product on top of the stack, its first page in.
    SnatchDetailAppraiseView* openFullList(const QByteArray& firstPage) {
        queue("/comment/getCommentByPid", firstPage);
        auto screen = ui::ViewController::create<SnatchDetailAppraiseViewController>();
        screen->setProductId(QLatin1String(kProductId));
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        navigation->pushViewController(screen, false);
        list = screen->appraiseView();
        // Exactly one request must have gone out before the test goes on, and then the model must
        // be idle, so the first page has been applied.
        EXPECT_TRUE(driver::waitFor([this] { return requestsTo("/comment/getCommentByPid") == 1; }));
        EXPECT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
        driver::settle();
        return list;
    }
    void dragPastTheEnd() { dragReviewListPastTheEnd(list); }
    // The page_id of each full-list request, in the order they were recorded, so repeats and skips
    // show.
    [[nodiscard]] QStringList pagesAskedFor() const {
        QStringList pages;
        for (const auto& request : server.requestsTo(path("/comment/getCommentByPid"))) {
            pages.append(request.formFields.value("page_id"));
        }
        return pages;
    }
    // Ids in the model's order, so a duplicate dropped from a later page shows as a missing
    // repeat.
    [[nodiscard]] QList<int> shownIds() const {
        QList<int> ids;
        for (const QVariant& item : list->appraiseModel()->commentList()) {
            ids.append(item.toMap().value("comment_id").toInt());
        }
        return ids;
    }

    SnatchDetailAppraiseView* list = nullptr;
};

} // namespace

TEST_F(ProductReviewsTest, BriefBlockShowsReviewsAndASeeMoreRowThatOpensTheFullList) {
    QJsonArray brief{review(1, 5), review(2, 0)};
    reply("/comment/getBriefCommentByPid",
          QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"comment_list", brief}}).toJson());
    open(productReply(-60));
    SnatchDetailAppraiseView* block = page->appraiseView();
    ASSERT_TRUE(driver::waitFor([&] { return block->appraiseModel()->count() == 2; }));
    driver::settle();
    // Nobody is signed in here, so the brief request carries an empty token and the fixture's
    // product id.
    const auto briefRequest = server.requestsTo(path("/comment/getBriefCommentByPid")).first().formFields;
    EXPECT_EQ(briefRequest.value("access_token"), "");
    EXPECT_EQ(briefRequest.value("product_id"), "1001");

    ui::TableView* table = block->tableView();
    // Two reviews plus the see-more row.
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    const double withPictures = table->rectForRowAtIndexPath({0, 0}).height();
    const double withoutPictures = table->rectForRowAtIndexPath({0, 1}).height();
    // The picture strip adds 60 to a row, the same height the strip's frame has in the picture
    // test.
    EXPECT_EQ(withPictures - withoutPictures, 60);
    // The see-more row has its own fixed height.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).height(), 40);
    // The block is as tall as its reviews, also when they came after the page was laid out.
    EXPECT_EQ(block->frame().height(), block->tableHeight());
    EXPECT_EQ(block->tableHeight(), table->contentSize().height());

    // Rows have cells once the page shows them.
    ASSERT_TRUE(driver::waitFor([this] { return !page->webView()->isLoading(); }));
    driver::settle();
    ui::ScrollView* scroll = page->scrollView();
    // Scrolls so the block's top is at the top of the view, clamped to the largest offset when the
    // block lies near the end.
    scroll->setContentOffset(
        {0, std::min(block->convertPointToView({}, scroll).y(), scroll->maximumContentOffset().y())});
    driver::settle();
    auto* first = static_cast<SnatchDetailAppraiseCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->cellBar()->titleLabel()->text(), "用户1");
    EXPECT_EQ(first->cellBar()->timeLabel()->text(), "2025-12-31");
    EXPECT_EQ(first->cellBar()->gradeView()->score(), 2);
    EXPECT_TRUE(first->cellContent()->isImageCollectionShown());
    EXPECT_EQ(first->cellContent()->imageCollection()->numberOfItemsInSection(0), 5);

    // Scrolling to the bottom brings the see-more row on screen, so it has a cell to tap.
    scroll->setContentOffset({0, scroll->contentSize().height() - scroll->bounds().height()});
    driver::settle();
    auto* more = dynamic_cast<MoreCell*>(table->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->titleLabel()->text(), "查看更多评价");
    // The full list's first request goes out as it opens, so its reply is set before the tap.
    reply("/comment/getCommentByPid", reviewPage({1, 2, 3}));
    driver::tap(more);
    auto* all = waitForScreen<SnatchDetailAppraiseViewController>();
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->title(), "全部评价");
    EXPECT_EQ(all->productId(), "1001");
    ASSERT_TRUE(server.waitForRequests(server.requests().size()));
    // Opening must make one full-list request, not one per screen appearance.
    EXPECT_TRUE(driver::waitFor([this] { return requestsTo("/comment/getCommentByPid") == 1; }));
}

// A brief reply of thousands of reviews: the block shows the first ones and its see-more row.
TEST_F(ProductReviewsTest, TheBriefBlockShowsABoundedNumberOfReviews) {
    QJsonArray brief;
    for (int id = 1; id <= 2000; ++id) {
        brief.append(review(id, 0));
    }
    reply("/comment/getBriefCommentByPid",
          QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"comment_list", brief}}).toJson());
    open(productReply(-60));
    SnatchDetailAppraiseView* block = page->appraiseView();
    // The model keeps every review it got; only the table is bounded.
    ASSERT_TRUE(driver::waitFor([&] { return block->appraiseModel()->count() == 2000; }));
    driver::settle();
    ui::TableView* table = block->tableView();
    // The rows stop at kMostBriefReviews reviews plus the see-more row, whatever the model holds.
    ASSERT_EQ(table->numberOfRowsInSection(0), SnatchDetailAppraiseView::kMostBriefReviews + 1);
    EXPECT_EQ(table->rectForRowAtIndexPath({0, SnatchDetailAppraiseView::kMostBriefReviews}).height(),
              SnatchDetailAppraiseView::kMoreRowHeight);
    EXPECT_EQ(block->frame().height(), table->contentSize().height());
}

TEST_F(ProductReviewsTest, ABlockWithoutReviewsIsOnlyTheSeeMoreRow) {
    open(productReply(-60));
    SnatchDetailAppraiseView* block = page->appraiseView();
    // No brief reply is set up, so the block ends with just the see-more row and its height.
    ASSERT_TRUE(driver::waitFor([&] { return block->tableHeight() == 40; }));
    EXPECT_EQ(block->tableView()->numberOfRowsInSection(0), 1);
}

TEST_F(ProductReviewsTest, FullListPagesOneRequestAtATimeAndNeverShowsAReviewTwice) {
    // A signed-in user's token goes with the full-list request.
    signIn(QStringLiteral("token-3"));
    openFullList(reviewPage({1, 2, 3, 4, 5}));
    EXPECT_EQ(server.requestsTo(path("/comment/getCommentByPid")).first().formFields.value("access_token"),
              "token-3");

    // A drag while a page is on its way asks for nothing more.
    server.queueReply(path("/comment/getCommentByPid"),
                      {200, reviewPage({4, 5, 6, 7}), "application/json", 200});
    // Both drags fall while page 1 is pending, so only one request is made for them.
    dragPastTheEnd();
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    // Page 0 came from opening; the two drags produced a single page 1.
    EXPECT_EQ(pagesAskedFor(), QStringList({"0", "1"}));
    // Ids 4 and 5 came again on page 1 and are not shown a second time.
    EXPECT_EQ(shownIds(), QList<int>({1, 2, 3, 4, 5, 6, 7}));
    driver::settle();
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 7);

    // A refused page adds nothing, even items it carries, and the same page is asked again.
    queue("/comment/getCommentByPid", reviewPage({8}, 10002));
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    EXPECT_EQ(shownIds().size(), 7);
    queue("/comment/getCommentByPid", reviewPage({8, 9}));
    driver::settle();
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    // The refused page 2 is asked for again rather than skipped.
    EXPECT_EQ(pagesAskedFor(), QStringList({"0", "1", "2", "2"}));
    EXPECT_EQ(shownIds(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // Past the end: an empty page steps back, so the next drag asks for that page again.
    queue("/comment/getCommentByPid", reviewPage({}));
    driver::settle();
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    driver::settle();
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    // The first four entries are pages 0, 1, 2 and 2. The empty page 3 leaves the page number
    // where it was, so the next drag asks for 3 again.
    EXPECT_EQ(pagesAskedFor().mid(4), QStringList({"3", "3"}));
}

TEST_F(ProductReviewsTest, AnEmptyFirstPageIsAskedForAgain) {
    openFullList(reviewPage({}));
    // An empty page 0 steps the page number back to -1, so the next drag asks for page 0 once
    // more.
    EXPECT_EQ(list->appraiseModel()->pageNumber(), -1);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
    queue("/comment/getCommentByPid", reviewPage({1}));
    dragPastTheEnd();
    ASSERT_TRUE(driver::waitFor([this] { return !list->appraiseModel()->isFetching(); }));
    EXPECT_EQ(pagesAskedFor(), QStringList({"0", "0"}));
    EXPECT_EQ(shownIds(), QList<int>({1}));
}

TEST_F(ProductReviewsTest, ReviewTextIsShownAsReceived) {
    // Percent escapes, control characters and a bare percent sign must reach the label unchanged,
    // not decoded or stripped.
    const QString raw = QStringLiteral("好吃%E2%9C%8C \x02smile\x03 100%");
    QJsonArray items{review(1, 0, raw)};
    openFullList(
        QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"comment_list", items}}).toJson());
    auto* cell = static_cast<SnatchDetailAppraiseCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->cellContent()->contentLabel()->text(), raw);
    EXPECT_FALSE(cell->cellContent()->isImageCollectionShown());
}

// A review's pictures are in its strip as soon as its row shows, without a nudge: every picture
// that fits the width has its cell, and the bus lists them as the strip's children.
TEST_F(ProductReviewsTest, TheFirstReviewsPicturesShowWithoutAScroll) {
    // Each case lists picture counts per review; only the first review's cell is checked.
    const struct {
        const char* name;
        QList<int> pictures; // per review, in the list's order
    } lists[] = {{"one review", {3}}, {"first of several", {2, 0, 1}}, {"five pictures", {5, 1}}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.name);
        QJsonArray items;
        for (int index = 0; index < l.pictures.size(); ++index) {
            items.append(review(index + 1, l.pictures.at(index)));
        }
        // Requests are cleared each round, so openFullList's wait for exactly one request holds
        // again.
        server.clearRequests();
        openFullList(
            QJsonDocument(QJsonObject{{"status", 10000}, {"msg", "ok"}, {"comment_list", items}}).toJson());
        auto* cell = static_cast<SnatchDetailAppraiseCell*>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        ASSERT_NE(cell, nullptr);
        ui::CollectionView* strip = cell->cellContent()->imageCollection();
        ASSERT_TRUE(cell->cellContent()->isImageCollectionShown());
        EXPECT_EQ(strip->frame().height(), 60);
        const int pictures = l.pictures.first();
        // Every picture of the first review fits the strip's width, so each one has a visible
        // cell.
        EXPECT_EQ(strip->visibleCells().size(), pictures);
        for (int item = 0; item < pictures; ++item) {
            const ui::CollectionViewCell* picture = strip->cellForItemAtIndexPath({0, item});
            ASSERT_NE(picture, nullptr) << item;
            EXPECT_TRUE(picture->isVisible()) << item;
            EXPECT_EQ(picture->frame().size(), QSizeF(50, 50)) << item;
        }
        // The strip's accessibility interface must list one child per picture cell; children that
        // are not picture cells are not counted.
        QAccessibleInterface* onTheBus = QAccessible::queryAccessibleInterface(strip);
        ASSERT_NE(onTheBus, nullptr);
        int listedPictures = 0;
        for (int child = 0; child < onTheBus->childCount(); ++child) {
            listedPictures += qobject_cast<ui::CollectionViewCell*>(onTheBus->child(child)->object()) ? 1 : 0;
        }
        EXPECT_EQ(listedPictures, pictures);
        // Named by the number of reviews, so each case leaves its own screenshot.
        driver::saveScreenshot(window.get(), QStringLiteral("review-pictures-%1").arg(l.pictures.size()));
    }
}

// Review rows are measured by summing their parts, not by solving their constraints: the sum must be
// the height the constraints give the same cell.
TEST(SnatchDetailAppraiseCellTest, MeasuredHeightIsTheHeightItsConstraintsGive) {
    struct Case {
        const char* name;
        QString content;
        int pictures;
        double width;
    };
    const QString longText = QStringLiteral("毛肚很新鲜，鸭肠脆嫩，锅底香而不燥。").repeated(8);
    const Case cases[] = {
        {"no text", QString(), 0, 320},
        {"no text, pictures", QString(), 3, 320},
        {"one line", QStringLiteral("味道不错，下次还来。"), 0, 320},
        {"one line, pictures", QStringLiteral("味道不错，下次还来。"), 2, 320},
        {"wrapped", longText, 0, 320},
        {"wrapped, pictures", longText, 5, 320},
        {"wrapped, wider", longText, 1, 414},
        {"a line as wide as the text", QString(25, QChar(u'鲜')), 0, 320},
        {"line breaks and Latin", QStringLiteral("Good value\n\nwould come again, 100% 推荐"), 0, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SnatchDetailAppraiseCell cell;
        cell.setContent(c.content);
        QList<QUrl> urls;
        for (int i = 0; i < c.pictures; ++i) {
            urls.append(QUrl(QStringLiteral("http://127.0.0.1:1/comment/%1.png").arg(i)));
        }
        cell.setContentImages(urls);
        if (urls.isEmpty()) {
            cell.hideImageCollection();
        } else {
            cell.showImageCollection();
        }
        // Constraints are brought up to date first, so the solved height reflects this cell's
        // content and pictures.
        cell.setNeedsUpdateConstraints();
        cell.updateConstraintsIfNeeded();
        // The constraint solution is the reference; the summed height must equal it exactly for
        // each width and content.
        const double solved = cell.compressedHeightForWidth(c.width);
        EXPECT_DOUBLE_EQ(cell.contentHeightForWidth(c.width, c.pictures > 0), solved);
    }
}
