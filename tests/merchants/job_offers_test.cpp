/*
 * Drives the merchant job-offer block and the full job list against a stub server, checking what
 * is requested, how rows land in the view model and cells, and how the block and table size
 * themselves. The fixture points the service host setting at the stub, builds a navigation stack
 * around a plain root screen, and pins the block to the root view's top, left and right edges.
 * Each test scripts a JSON reply for an endpoint under /custom/v1, starts a fetch, and waits for a
 * row count or an alert. It then settles layout before reading frames and labels. Alerts are
 * dismissed on both setup and teardown, so an alert from one test never satisfies another test's
 * wait.
 */
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_table_view_cell.h"
#include "merchants/business_recruit_view.h"
#include "merchants/business_recruit_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/menu_bar_view.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Two rows shared by the block, merchant and full-list tests. The second row gives updated_at as
// the text "0" rather than a number, so the first test can check that a textual time still reaches
// the cell's time label.
constexpr auto kTwoJobs = R"({"status":10000,"msg":"ok","job_list":[
    {"id":3001,"buid":2001,"shop_name":"蜀香阁火锅","requirement":"招聘服务员 3名，包吃住","updated_at":1765500000},
    {"id":3002,"buid":2002,"shop_name":"甜心烘焙坊","requirement":"烘焙学徒","updated_at":"0"}]})";

// The job block on a plain screen, as a page embeds it, with the service pointed at a stub server.
class JobBlockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Requests are built from this setting, so it must point at the stub's origin before
        // anything fetches; every request then reaches the local server.
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), server.origin());
        // A row tap in the full list pushes the detail screen, which asks this endpoint for the
        // job, so its reply is scripted before any test runs.
        server.setJsonReply(QStringLiteral("/custom/v1/job/getJobByID"),
                            R"({"status":10000,"job_info":{"id":3001,"title":"服务员"}})");
        // Dismisses without animation, so no alert left by a previous test is still on screen when
        // a test waits for an alert of its own.
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        root = ui::ViewController::create<ui::ViewController>();
        navigation = ui::ViewController::create<ui::NavigationController>(root);
        window = driver::showWindow(navigation);
        block = new BusinessRecruitView();
        root->view()->addSubview(block);
        // Height is left free, so the block's height comes from its own content; the first test
        // checks it as bar height plus 1 plus the table.
        ui::makeConstraints(block, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(root->view());
            make.left.equalTo(root->view());
            make.right.equalTo(root->view());
        });
        // Lets layout run, so the first frame heights a test reads are already laid out.
        driver::settle();
    }
    // Alerts go first, then the window before the stack it shows.
    void TearDown() override {
        for (ui::AlertView* alert : ui::AlertView::visibleAlerts()) {
            alert->dismissWithClickedButtonIndex(0, false);
        }
        window.reset();
        navigation.reset();
        root.reset();
    }

    // Endpoints are passed with their leading slash, so "/job/getJobList" becomes
    // "/custom/v1/job/getJobList", the path the stub records and answers.
    static QString path(const char* endpoint) {
        return QStringLiteral("/custom/v1") + QLatin1String(endpoint);
    }
    void reply(const char* endpoint, const QByteArray& json) { server.setJsonReply(path(endpoint), json); }
    [[nodiscard]] double barHeight() const { return block->menuBar()->frame().height(); }
    [[nodiscard]] double tableHeight() const { return block->tableView()->frame().height(); }
    // dynamic_cast gives null when the row's cell is not a BusinessRecruitTableViewCell, so
    // callers assert non-null before reading labels.
    [[nodiscard]] BusinessRecruitTableViewCell* cellAt(int row) const {
        return dynamic_cast<BusinessRecruitTableViewCell*>(
            block->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
    }

    teststub::StubServer server;
    ui::ViewControllerPtr root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::unique_ptr<ui::Window> window;
    // Reassigned on each SetUp, including the manual TearDown/SetUp rounds in the case loop below.
    BusinessRecruitView* block = nullptr;
};

} // namespace

// Before any load, the table has kInitialTableHeight and the bar shows its title and the "more"
// label. After two rows, the table is exactly two row heights tall.
TEST_F(JobBlockTest, RowsArriveInOrderAndTheBlockTakesTheirHeight) {
    EXPECT_DOUBLE_EQ(tableHeight(), BusinessRecruitView::kInitialTableHeight);
    EXPECT_EQ(driver::visibleTexts(block->menuBar()), QStringList({"商家招聘：", "更多"}));
    reply("/common/appIndexFiveJob", kTwoJobs);
    block->startFetchingFromServer();
    ASSERT_TRUE(
        driver::waitFor([this] { return block->businessRecruitViewModel()->numberOfRowsInSection() == 2; }));
    driver::settle();

    EXPECT_EQ(server.lastRequest().method, "POST");
    // The front-page list goes out as a POST with no form fields at all.
    EXPECT_TRUE(server.lastRequest().formFields.isEmpty());
    EXPECT_DOUBLE_EQ(tableHeight(), 2 * BusinessRecruitView::kRowHeight);
    // One point separates the bar from the table, so two rows give barHeight() + 1 + 2 *
    // kRowHeight for the whole block.
    EXPECT_DOUBLE_EQ(block->frame().height(), barHeight() + 1 + 2 * BusinessRecruitView::kRowHeight);
    ASSERT_NE(cellAt(0), nullptr);
    EXPECT_EQ(cellAt(0)->contentLabel()->text(), "招聘服务员 3名，包吃住");
    EXPECT_EQ(cellAt(0)->shopNameLabel()->text(), "蜀香阁火锅");
    // The label shows the local date of the seconds since the epoch as yyyy-MM-dd. The expected
    // text is computed the same way, so it holds in any time zone.
    EXPECT_EQ(cellAt(0)->timeLabel()->text(),
              QDateTime::fromSecsSinceEpoch(1765500000).toLocalTime().toString("yyyy-MM-dd"));
    // A time of 0 (here as text) is the first moment of 1970 in the device's time zone.
    EXPECT_EQ(cellAt(1)->timeLabel()->text(),
              QDateTime::fromSecsSinceEpoch(0).toLocalTime().toString("yyyy-MM-dd"));

    // A second load appends its rows after the first ones.
    block->startFetchingFromServer();
    // The stub still answers with the same two jobs, so four rows mean the second load appended;
    // row 2 repeating id 3001 shows the first load's rows were kept ahead of it.
    ASSERT_TRUE(
        driver::waitFor([this] { return block->businessRecruitViewModel()->numberOfRowsInSection() == 4; }));
    EXPECT_EQ(block->businessRecruitViewModel()->infoAtIndex(2)->recruitId, "3001");
}

// The three cases are: a successful reply without job_list leaves the table at 0; a reply with
// another status shows its msg in an alert and keeps the initial height; and the per-merchant list
// fills two rows with the "more" label hidden.
TEST_F(JobBlockTest, EmptyFailedAndMerchantLists) {
    struct Case {
        const char* name;
        QByteArray reply;
        bool byMerchant;
        QString alert;
        double tableHeight;
    };
    const Case cases[] = {
        {"no rows", R"({"status":10000,"msg":"ok"})", false, {}, 0},
        {"refused", R"({"status":10004,"msg":"暂无招聘信息"})", false, "暂无招聘信息",
         BusinessRecruitView::kInitialTableHeight},
        {"one merchant", kTwoJobs, true, {}, 2 * BusinessRecruitView::kRowHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A manual TearDown then SetUp gives each case a fresh window, stack and block with no
        // alert up. The stub server is a member and lives on across cases, so each case rescripts
        // its reply.
        TearDown();
        SetUp();
        // Per-merchant loads use getJobListByBuid; the others use the front-page endpoint.
        reply(c.byMerchant ? "/job/getJobListByBuid" : "/common/appIndexFiveJob", c.reply);
        if (c.byMerchant) {
            block->hideDetailLabelAndArrow();
            block->startFetchingFromServerWithBuid(QStringLiteral("2001"));
        } else {
            block->startFetchingFromServer();
        }
        // Waits until the request has reached the stub, so the height wait below judges a reply
        // rather than the layout before it.
        ASSERT_TRUE(server.waitForRequests(1));
        if (c.alert.isEmpty()) {
            // qFuzzyCompare cannot compare against zero, so both sides are shifted by 1: in the
            // "no rows" case, heights 0 and 0 compare as 1 and 1.
            ASSERT_TRUE(driver::waitFor([&] { return qFuzzyCompare(tableHeight() + 1, c.tableHeight + 1); }));
            EXPECT_EQ(driver::visibleAlert(), nullptr);
        } else {
            ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
            EXPECT_EQ(driver::visibleAlert()->title(), "提示");
            EXPECT_EQ(driver::visibleAlert()->message(), c.alert);
            // Lets any layout after the refusal run before checking that the table kept its
            // initial height.
            driver::settle();
            EXPECT_DOUBLE_EQ(tableHeight(), c.tableHeight);
        }
        if (c.byMerchant) {
            EXPECT_EQ(server.lastRequest().formFields.value("buid"), "2001");
            EXPECT_EQ(driver::visibleTexts(block->menuBar()), QStringList({"商家招聘："}));
        }
    }
}

// Row and "more" taps reach the callbacks set on the block, and the tapped row never stays
// selected.
TEST_F(JobBlockTest, MoreAndRowTapsReachTheirCallbacks) {
    reply("/common/appIndexFiveJob", kTwoJobs);
    block->startFetchingFromServer();
    ASSERT_TRUE(
        driver::waitFor([this] { return block->businessRecruitViewModel()->numberOfRowsInSection() == 2; }));
    driver::settle();

    // Without callbacks a tap only deselects.
    driver::tap(cellAt(1));
    // With no callbacks set, both taps are harmless and leave nothing selected.
    driver::tap(block->menuBar()->detailLabel());
    EXPECT_FALSE(block->tableView()->indexPathForSelectedRow().has_value());

    QStringList taps;
    block->setDetailLabelTapped([&taps] { taps.append(QStringLiteral("more")); });
    block->setDidSelectJobId([&taps](const QString& jobId) { taps.append(jobId); });
    driver::tap(cellAt(1));
    driver::tap(block->menuBar()->detailLabel());
    // Row 1's numeric id 3002 arrives as the string "3002", and the list keeps tap order.
    EXPECT_EQ(taps, QStringList({"3002", "more"}));
    EXPECT_FALSE(block->tableView()->indexPathForSelectedRow().has_value());
}

// Pushing the full-list screen loads /job/getJobList by itself. The test checks its title, that no
// progress overlay is left, and that appearing and laying out sent exactly one request.
TEST_F(JobBlockTest, FullListLoadsOnceAndOpensTheDetail) {
    reply("/job/getJobList", kTwoJobs);
    auto list = ui::ViewController::create<BusinessRecruitViewController>();
    navigation->pushViewController(list, false);
    ASSERT_TRUE(
        driver::waitFor([&] { return list->businessRecruitViewModel()->numberOfRowsInSection() == 2; }));
    driver::settle();
    EXPECT_EQ(list->title(), "商家招聘");
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(list->view()).isEmpty());
    EXPECT_EQ(server.requestsTo(path("/job/getJobList")).size(), 1);

    auto* cell = list->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0));
    ASSERT_NE(cell, nullptr);
    driver::tap(cell);
    // Tapping row 0 pushes a detail screen carrying that row's job id.
    ASSERT_TRUE(driver::waitFor([this] {
        return dynamic_cast<BusinessRecruitDetailViewController*>(navigation->topViewController()) != nullptr;
    }));
    auto* detail = dynamic_cast<BusinessRecruitDetailViewController*>(navigation->topViewController());
    EXPECT_EQ(detail->viewModel()->jobId(), "3001");
    // Two requests are the list and the detail's job lookup. Waiting for the getJobByID request
    // and settling lets its reply land before teardown.
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(driver::waitFor([this] { return !server.requestsTo(path("/job/getJobByID")).isEmpty(); }));
    driver::settle();
}

// A refusal on the full list shows its msg in an alert, removes the progress overlay, and leaves
// zero rows.
TEST_F(JobBlockTest, FullListShowsARefusalAndStaysEmpty) {
    reply("/job/getJobList", R"({"status":10002,"msg":"请稍后再试"})");
    auto list = ui::ViewController::create<BusinessRecruitViewController>();
    navigation->pushViewController(list, false);
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "请稍后再试");
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(list->view()).isEmpty());
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), 0);
}
