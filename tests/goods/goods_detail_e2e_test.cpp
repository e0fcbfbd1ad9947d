/*
 * Drives the goods detail page end to end against the running demo service. The fixture makes the
 * page the root of a navigation for product 1002, shows it in a window and waits for its product
 * reply. The stored user info is removed before and after each test, so a tap on snatch first
 * meets the login screen. One test goes from snatch through login, shake and the confirmation and
 * back; the other pushes product 1001 and pages its full review list to the end.
 */
#include "account/new_login_view_controller.h"
#include "goods/snatch_detail_appraise_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "orders/confirm_bill_view_controller.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/user_info_store.h"
#include "tests/goods/review_list_drag.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "widgets/input_text_field.h"
#include "widgets/round_corner_button.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The goods detail of a running product as a tab's first screen, against the demo service.
class GoodsDetailEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // Stops the test with the service's own error text when it did not start, before any page
        // is made, then points the app's settings at it.
        ASSERT_TRUE(service.started()) << service.error().toStdString();
        service.pointSettingsHere();
        QFile::remove(UserInfoStore::path());
        page = ui::ViewController::create<SnatchGoodsDetailViewController>();
        page->setProductId(QStringLiteral("1002"));
        navigation = ui::ViewController::create<ui::NavigationController>(page);
        window = driver::showWindow(navigation);
        // Only the product reply is awaited here; the reviews and the HTML detail arrive later, so
        // each test waits for those itself.
        ASSERT_TRUE(driver::waitFor([this] { return !page->productInfo().isEmpty(); }));
    }
    void TearDown() override {
        // The window goes before the controllers it shows, and the user info file is removed last
        // so the next test also starts signed out.
        window.reset();
        navigation.reset();
        page.reset();
        QFile::remove(UserInfoStore::path());
    }

    template <class Screen> Screen* waitForScreen() {
        // Returns null when the top never becomes a Screen within the wait. The cast is repeated
        // after settling, so the pointer returned is whatever is on top once pending events have
        // run.
        if (!driver::waitFor(
                [this] { return dynamic_cast<Screen*>(navigation->topViewController()) != nullptr; })) {
            return nullptr;
        }
        driver::settle();
        return dynamic_cast<Screen*>(navigation->topViewController());
    }

    demo::testing::RunningDemoService service;
    std::shared_ptr<SnatchGoodsDetailViewController> page;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
};

} // namespace

TEST_F(GoodsDetailEndToEnd, SignInShakeWinAndReachTheConfirmation) {
    EXPECT_EQ(page->profileView()->nameLabel()->text(), "黑森林慕斯蛋糕 6寸");
    EXPECT_EQ(page->businessProfileView()->titleLabel()->text(), "甜心烘焙坊");
    ASSERT_TRUE(driver::waitFor([this] { return page->appraiseView()->appraiseModel()->count() == 2; }));
    ASSERT_TRUE(driver::waitFor([this] { return !page->webView()->isLoading(); }));
    EXPECT_TRUE(page->webView()->plainText().contains("甜心烘焙坊"));
    EXPECT_EQ(page->snatchView()->snatchButton()->currentTitle(), "抢购");
    driver::saveScreenshot(window.get(), "goods-detail-e2e-top");

    driver::tap(page->snatchView()->snatchButton());
    auto* login = waitForScreen<NewLoginViewController>();
    ASSERT_NE(login, nullptr);
    driver::typeText(login->mobileTextField(), QLatin1String(demo::testing::kDemoPhone));
    driver::typeText(login->passwordTextField(), QLatin1String(demo::testing::kDemoPassword));
    driver::tap(login->loginButton());
    // Signing in returns to the very page object that was tapped, not to a new one.
    ASSERT_EQ(waitForScreen<SnatchGoodsDetailViewController>(), page.get());

    driver::tap(page->snatchView()->snatchButton());
    // Checked straight after the tap, without waiting: once signed in, the hand-shake view is
    // shown at once.
    ASSERT_TRUE(page->isHandShakeViewShown());
    driver::shake();
    ASSERT_TRUE(driver::waitFor([this] { return page->isHandShakeSuccessViewShown(); }));
    driver::settle();
    driver::tap(page->handShakeSuccessView()->nextStepButton());
    auto* confirm = waitForScreen<ConfirmBillViewController>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_NE(driver::findLabel(confirm->view(), "黑森林慕斯蛋糕 6寸"), nullptr);
    EXPECT_EQ(confirm->triggerInfoDict().value("product_id").toInt(), 1002);

    // Back on the page the stock has gone down by one, and a second snatch is refused.
    navigation->popViewController(false);
    page->startFetchingProductInfoFromServer();
    ASSERT_TRUE(driver::waitFor([this] { return page->guaranteeView()->remainsLabel()->text() == "17"; }));
    driver::tap(page->snatchView()->snatchButton());
    driver::shake();
    // The refusal appears as the hand-shake view's label text, not as an alert.
    ASSERT_TRUE(driver::waitFor([this] {
        return page->handShakeView()->handShakeLabel()->text() == "每人仅有1次机会，您已经抢过了";
    }));
}

TEST_F(GoodsDetailEndToEnd, SeeMoreOpensAllReviewsPagedToTheEnd) {
    auto reviewsPage = ui::ViewController::create<SnatchGoodsDetailViewController>();
    reviewsPage->setProductId(QStringLiteral("1001"));
    navigation->pushViewController(reviewsPage, false);
    // The assertion expects three brief reviews for product 1001, so the see-more row is row 3 of
    // section 0, right after them.
    ASSERT_TRUE(driver::waitFor([&] { return reviewsPage->appraiseView()->appraiseModel()->count() == 3; }));
    ASSERT_TRUE(driver::waitFor([&] { return !reviewsPage->webView()->isLoading(); }));
    driver::settle();
    ui::ScrollView* scroll = reviewsPage->scrollView();
    // The largest offset, content height minus visible height, brings the bottom of the page and
    // the reviews block into view before the see-more row is looked up.
    scroll->setContentOffset({0, scroll->contentSize().height() - scroll->bounds().height()});
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-e2e-reviews");
    auto* more = reviewsPage->appraiseView()->tableView()->cellForRowAtIndexPath({0, 3});
    ASSERT_NE(more, nullptr);
    driver::tap(more);
    auto* all = waitForScreen<SnatchDetailAppraiseViewController>();
    ASSERT_NE(all, nullptr);
    SnatchDetailAppraiseView* list = all->appraiseView();
    ASSERT_TRUE(driver::waitFor([&] { return list->appraiseModel()->count() == 5; }));
    driver::settle();
    driver::saveScreenshot(window.get(), "goods-detail-e2e-all-reviews");
    // Each drag past the end asks for another page: 5 becomes 10, then only 2 more arrive for 12,
    // and a third drag leaves 12, so paging stops at the end.
    for (int expected : {10, 12, 12}) {
        dragReviewListPastTheEnd(list);
        ASSERT_TRUE(driver::waitFor([&] { return !list->appraiseModel()->isFetching(); }));
        EXPECT_EQ(list->appraiseModel()->count(), expected);
    }
}
