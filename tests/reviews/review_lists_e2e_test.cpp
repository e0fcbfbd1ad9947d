/*
 * An end-to-end test of the my-reviews screen against the demo service, reached from the Me tab's
 * menu row. SetUp signs the demo user in and shows the Me screen in a navigation controller.
 * openMyReviews taps the row and waits for the review container to be on top. The test waits for
 * all four list models: the all tab holds a pending model and a written model, and the reviewed
 * and pending tabs hold one each. It then pages the reviewed tab to its end and publishes a review
 * from the pending tab. Finally it checks that every list reloaded from the service.
 */
#include "orders/me_view_controller.h"
#include "platform/ui/core/navigation_controller.h"
#include "reviews/already_category_view_controller.h"
#include "reviews/appraise_category_bar.h"
#include "reviews/appraise_container_view_controller.h"
#include "reviews/appraise_detail_grade_view.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/appraise_detail_views.h"
#include "reviews/more_cell.h"
#include "reviews/reviews_style.h"
#include "reviews/waiting_category_view_controller.h"
#include "reviews/waiting_cell.h"
#include "reviews/whole_category_view_controller.h"
#include "service/api_model.h"
#include "service/user_info_store.h"
#include "tests/orders/me_menu_rows.h"
#include "tests/reviews/review_list_driving.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kDemoUserId = 10086;
// The demo user's paid orders bring five products to review; the user has written twelve reviews.
constexpr int kPendingProducts = 5;
// The first page of the written list holds five of these reviews, as the counts below expect.
constexpr int kWrittenReviews = 12;

// The demo user signed in on the Me tab, against the demo service.
class ReviewListsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service.started()) << service.error().toStdString();
        service.pointSettingsHere();
        APIModel store;
        store.generateUserInfo();
        store.saveUserInfoWithInfoDict(
            {{"accessToken", service.service().state().tokens.issue(kDemoUserId)}, {"userIsLogin", true}});
        me = ui::ViewController::create<MeViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(me);
        window = driver::showWindow(navigation);
    }
    void TearDown() override {
        window.reset();
        navigation.reset();
        QFile::remove(UserInfoStore::path());
    }

    // Returns null if the row is missing, the tap fails or the container never comes to the top.
    // EXPECT_NE only records the failure and lets the caller assert on the null.
    AppraiseContainerViewController* openMyReviews() {
        MeTableViewCell* row = meMenuRow(me.get(), "我的评价");
        EXPECT_NE(row, nullptr);
        // The short-circuit order means nothing is tapped when there is no row.
        if (!row || !driver::tap(row) || !driver::waitFor([this] {
                return dynamic_cast<AppraiseContainerViewController*>(navigation->topViewController());
            })) {
            return nullptr;
        }
        driver::settle();
        // The result of the lambda is not kept, so the top controller is cast once more here.
        return dynamic_cast<AppraiseContainerViewController*>(navigation->topViewController());
    }

    demo::testing::RunningDemoService service;
    std::shared_ptr<MeViewController> me;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(ReviewListsEndToEnd, TheThreeTabsPageToTheEndAndAllReloadAfterAReviewIsPublished) {
    AppraiseContainerViewController* container = openMyReviews();
    ASSERT_NE(container, nullptr);
    WholeCategoryViewController* whole = container->wholeCategoryViewController().get();
    AlreadyCellView* already = container->alreadyCategoryViewController()->alreadyCellView();
    WaitingCellView* waiting = container->waitingCategoryViewController()->waitingCellView();
    // Waits for the first load of all four models before anything is checked on screen.
    ASSERT_TRUE(driver::waitFor([&] {
        return whole->waitingCellViewModel()->count() == kPendingProducts &&
               whole->alreadyCellViewModel()->count() == 5 && already->alreadyCellViewModel()->count() == 5 &&
               waiting->waitingCellViewModel()->count() == kPendingProducts;
    }));
    ASSERT_TRUE(driver::waitFor([&] { return whole->tableView()->visibleCells().size() > 0; }));
    QTest::qWait(300); // the products' pictures
    driver::settle();
    EXPECT_EQ(navigation->navigationBar()->title(), "全部评价");
    EXPECT_EQ(container->currentPresentingChildViewController(), whole);
    const QStringList wholeTexts = driver::visibleTexts(whole->view());
    EXPECT_TRUE(wholeTexts.contains("黑森林慕斯蛋糕 6寸"));
    EXPECT_TRUE(wholeTexts.contains("已消费"));
    driver::saveScreenshot(window.get(), "my-reviews-all");

    // The see-more row at the end of the all tab switches to the reviewed tab.
    ui::TableView* wholeTable = whole->tableView();
    // Section 1 holds the five written reviews, so the see-more row is row 5.
    const ui::IndexPath moreRow = ui::IndexPath::forRowInSection(5, 1);
    // Rows get cells only once they come into view, so the table is scrolled to its end first.
    scrollTableToTheEnd(wholeTable);
    auto* more = dynamic_cast<MoreCell*>(wholeTable->cellForRowAtIndexPath(moreRow));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->titleLabel()->text(), "查看更多评价");
    ASSERT_TRUE(driver::tap(more));
    ASSERT_TRUE(driver::waitFor([&] {
        return container->currentPresentingChildViewController() ==
               container->alreadyCategoryViewController().get();
    }));
    EXPECT_EQ(container->appraiseCategoryBar()->alreadyCategory()->nameButton()->currentTitleColor(),
              ReviewsStyle::orange());

    // The reviewed tab pages to the end: twelve reviews, each once, and no more asking.
    AlreadyCellViewModel* written = already->alreadyCellViewModel();
    // The number of drags is capped at six. Each drag waits for its fetch to finish before the
    // next one.
    for (int drag = 0; drag < 6 && !written->isAtEnd(); ++drag) {
        dragReviewListPastTheEnd(already->tableView(), already);
        ASSERT_TRUE(driver::waitFor([&] { return !written->isFetching(); }));
    }
    EXPECT_TRUE(written->isAtEnd());
    EXPECT_EQ(written->count(), kWrittenReviews);
    // Twelve reviews end on page 2.
    EXPECT_EQ(written->pageId(), 2);
    QSet<QString> titles;
    for (int row = 0; row < written->count(); ++row) {
        titles.insert(written->barTitleAtIndex(row));
    }
    // Twelve distinct titles, so no review was added twice while paging.
    EXPECT_EQ(titles.size(), kWrittenReviews);
    dragReviewListPastTheEnd(already->tableView(), already);
    // A drag at the end starts no fetch.
    EXPECT_FALSE(written->isFetching());
    EXPECT_EQ(written->barTitleAtIndex(0), "抹茶拿铁两杯");
    EXPECT_EQ(written->contentAtIndex(0),
              QString::fromUtf8("抹茶味很正，拿铁奶香足，店里安静适合看书，两杯正好和朋友分着喝☕😋"));
    EXPECT_EQ(written->contentTitleAtIndex(0), "慢时光咖啡");
    EXPECT_EQ(written->imagesAtIndex(0).size(), 2);
    EXPECT_EQ(written->contentAtIndex(10),
              QString::fromUtf8("冷萃一升装放冰箱能喝好几天，口感顺滑不酸，100%会回购。"));
    // Back to the top before the screenshot.
    already->tableView()->setContentOffset({0, 0});
    driver::settle();
    driver::saveScreenshot(window.get(), "my-reviews-reviewed");

    // The pending tab opens the editor for its row; publishing reloads all three tabs.
    ASSERT_TRUE(driver::tap(container->appraiseCategoryBar()->waitingCategory()->nameButton()));
    ASSERT_TRUE(driver::waitFor([&] {
        return container->currentPresentingChildViewController() ==
               container->waitingCategoryViewController().get();
    }));
    driver::settle();
    driver::saveScreenshot(window.get(), "my-reviews-pending");
    auto* first = dynamic_cast<WaitingCell*>(
        waiting->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    ASSERT_NE(first, nullptr);
    const QString product = first->titleLabel()->text();
    ASSERT_TRUE(driver::tap(first->commentButton()));
    ASSERT_TRUE(driver::waitFor(
        [&] { return dynamic_cast<AppraiseDetailViewController*>(navigation->topViewController()); }));
    auto* editor = dynamic_cast<AppraiseDetailViewController*>(navigation->topViewController());
    driver::settle();
    // The editor shows the product of the row whose button was tapped.
    EXPECT_EQ(editor->profileView()->titleLabel()->text(), product);
    // The stars 5, 5 and 4, with the index counted from zero.
    driver::tap(editor->descriptionGradeView()->starArray().at(4));
    driver::tap(editor->attitudeGradeView()->starArray().at(4));
    driver::tap(editor->environmentGradeView()->starArray().at(3));
    const QString text = QString::fromUtf8("蛋糕很新鲜，奶油不甜腻😋 包装也很用心，100%推荐！");
    driver::typeText(editor->commentTextView(), text);
    driver::tap(editor->environmentGradeView()->titleLabel());
    driver::tap(editor->rightBarButton());
    // The editor pops back to the container once the review is published.
    ASSERT_TRUE(driver::waitFor([&] { return navigation->topViewController() == container; }, 10000));
    // The container's orange bar tint is back after the editor closes.
    EXPECT_EQ(navigation->navigationBar()->barTintColor(), ReviewsStyle::orange());
    // Every list has reloaded: both pending lists lost the product, and both written lists begin
    // with it.
    ASSERT_TRUE(driver::waitFor([&] {
        return waiting->waitingCellViewModel()->count() == kPendingProducts - 1 &&
               whole->waitingCellViewModel()->count() == kPendingProducts - 1 &&
               written->barTitleAtIndex(0) == product &&
               whole->alreadyCellViewModel()->barTitleAtIndex(0) == product;
    }));
    EXPECT_EQ(written->contentAtIndex(0), text);
    EXPECT_EQ(whole->alreadyCellViewModel()->contentAtIndex(0), text);
    // The reviewed tab reloaded from page 0 with a first page of five rows, so its paging started
    // over.
    EXPECT_EQ(written->pageId(), 0);
    EXPECT_EQ(written->count(), 5);
    EXPECT_FALSE(driver::visibleTexts(waiting).contains(product));
    // The service's own pending list shrank by one as well.
    EXPECT_EQ(service.service().state().reviews.pendingOf(kDemoUserId).size(), kPendingProducts - 1);
}
