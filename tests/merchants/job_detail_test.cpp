/*
 * Tests the job detail screen, BusinessRecruitDetailViewController, and its view model against
 * replies from _server. It covers the jid sent, each row's text, the salary text built from
 * min_salary and max_salary, failures, and the phone, email and merchant rows. SetUp installs a
 * UrlOpener handler that records every opened URL in _opened, and TearDown removes it, so each
 * test sees only its own links.
 */
#include "merchants/business_detail_view_controller.h"
#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_detail_views.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "tests/merchants/merchants_fixture.h"

#include <QDateTime>
#include <QJsonDocument>

namespace {

constexpr auto kJobPath = "/custom/v1/job/getJobByID";

// A successful job reply. updatedAt fills updated_at in seconds, and salaries is raw JSON text
// placed after it: either empty or starting with a comma, so a test can leave the salary fields
// out.
QByteArray jobReply(const QString& salaries, qint64 updatedAt) {
    return QStringLiteral(R"({"status":10000,"msg":"状态正常","job_info":{"id":3001,"buid":2001,
        "title":"招聘服务员 3名","shop_name":"蜀香阁火锅","b_introduce":"诚聘","position":"服务员",
        "requirement":"负责前厅点单","address":"南京市中山路18号","phone":"025-8456 1234",
        "email":"hr@shuxiang.example","remark":"五险一金","updated_at":%1%2}})")
        .arg(updatedAt)
        .arg(salaries)
        .toUtf8();
}

class JobDetail : public MerchantScreenTest {
protected:
    void SetUp() override {
        MerchantScreenTest::SetUp();
        // The handler captures this, so it must be cleared in TearDown before the fixture is
        // destroyed.
        kits::UrlOpener::setHandler([this](const QUrl& url) {
            _opened << url;
            return true;
        });
    }
    void TearDown() override {
        kits::UrlOpener::setHandler({});
        MerchantScreenTest::TearDown();
    }

    std::shared_ptr<BusinessRecruitDetailViewController> open(const QString& jobId) {
        auto screen = ui::ViewController::create<BusinessRecruitDetailViewController>();
        screen->viewModel()->setJobId(jobId);
        show(screen);
        return screen;
    }
    // Opens the job and waits until its rows are filled.
    std::shared_ptr<BusinessRecruitDetailViewController> openLoaded(const QString& jobId) {
        auto screen = open(jobId);
        // The head label is filled only once the reply is handled, so non-empty text means the
        // rows are ready.
        EXPECT_TRUE(driver::waitFor([&] { return !screen->headView()->headLabel()->text().isEmpty(); }));
        driver::settle();
        return screen;
    }

    QList<QUrl> _opened;
};

TEST_F(JobDetail, SendsTheJobIdAndFillsEveryRow) {
    const qint64 at1305 = QDateTime(QDate(2026, 3, 5), QTime(13, 5)).toSecsSinceEpoch();
    _server.setJsonReply(kJobPath, jobReply(R"(,"min_salary":3000,"max_salary":5000)", at1305));
    auto screen = openLoaded("3001");

    ASSERT_EQ(_server.requestsTo(kJobPath).size(), 1);
    EXPECT_EQ(_server.requestsTo(kJobPath).front().formFields.value("jid"), "3001");
    EXPECT_EQ(screen->title(), "商家招聘详情");
    // updated_at is shown after "发布时间：" in the yyyy-MM-dd HH:mm form.
    EXPECT_EQ(screen->headView()->releaseTimeLabel()->text(), "发布时间：2026-03-05 13:05");
    const std::pair<BusinessRecruitDetailContentView*, QString> rows[] = {
        {screen->companyView(), "招聘单位：|蜀香阁火锅"},
        {screen->positionView(), "招聘职位：|服务员"},
        {screen->positionDescView(), "职位描述：|负责前厅点单"},
        {screen->salaryView(), "薪资待遇：|3000-5000"},
        {screen->workplaceView(), "工作地点：|南京市中山路18号"},
        {screen->phoneView(), "联系电话：|025-8456 1234"},
        {screen->emailView(), "邮       箱：|hr@shuxiang.example"},
        {screen->remarkView(), "备       注：|五险一金"},
    };
    // Each row pairs a fixed title with the reply's field; the phone keeps its space here.
    for (const auto& [row, texts] : rows) {
        EXPECT_EQ(row->titleLabel()->text() + "|" + row->contentLabel()->text(), texts);
    }
    EXPECT_TRUE(driver::visibleTexts(screen->view()).contains("营业执照已认证"));
    driver::saveScreenshot(_window.get(), "job-detail");
}

TEST_F(JobDetail, SalaryTextByMinimumAndMaximum) {
    const struct {
        QString fields;
        QString shown;
    } cases[] = {
        {R"(,"min_salary":3000,"max_salary":5000)", "3000-5000"},
        {R"(,"min_salary":0,"max_salary":5000)", "5000"},
        {R"(,"min_salary":0,"max_salary":0)", "工资面议"},
        {"", "工资面议"},
        {R"(,"min_salary":"3500","max_salary":null)", "3500起"},
    };
    // The cases cover each rule. Both values set gives "min-max". A min of 0 shows only the max.
    // Both 0 or both missing gives "工资面议". A string min with a null max gives the min followed by
    // "起".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields.toStdString());
        auto model = std::make_shared<BusinessRecruitDetailViewModel>();
        // The view model works on the parsed reply directly, with no screen or request.
        model->handleJobWithInfoDict(QJsonDocument::fromJson(jobReply(c.fields, 0)).toVariant());
        EXPECT_EQ(model->salary(), c.shown);
    }
}

TEST_F(JobDetail, AFailureShowsTheReplysInfoAndLeavesTheRowsEmpty) {
    // On failure the alert shows the reply's info rather than msg, leaves every row empty, and
    // pushes no screen.
    _server.setJsonReply(kJobPath, R"({"status":10004,"msg":"not this","info":"该职位已下线"})");
    auto screen = open("9");
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "该职位已下线");
    EXPECT_TRUE(screen->companyView()->contentLabel()->text().isEmpty());
    EXPECT_EQ(depth(), 1u);
}

TEST_F(JobDetail, WithoutAnIdItSaysSoAndSendsNothing) {
    // An empty job id alerts "未找到该职位" and sends nothing.
    open(QString());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "未找到该职位");
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
}

TEST_F(JobDetail, PhoneAndMailOpenOnlyAfterConfirmation) {
    _server.setJsonReply(kJobPath, jobReply(R"(,"min_salary":1,"max_salary":2)", 0));
    auto screen = openLoaded("3001");

    // Tapping the phone row asks first, and cancelling opens nothing.
    ASSERT_TRUE(driver::tap(screen->phoneView()->contentLabel()));
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "您确定要拔打025-8456 1234吗？");
    driver::tapAlertButton("取消");
    driver::settle();
    EXPECT_TRUE(_opened.isEmpty());

    driver::tap(screen->phoneView()->contentLabel());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    driver::tapAlertButton("确定");
    ASSERT_EQ(_opened.size(), 1);
    // After confirmation the number goes out without its space, as a tel: link.
    EXPECT_EQ(_opened.back().toString(), "tel:025-84561234");

    driver::tap(screen->emailView()->contentLabel());
    ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
    EXPECT_EQ(driver::visibleAlert()->message(), "您确定要发邮件给hr@shuxiang.example吗？");
    driver::tapAlertButton("确定");
    ASSERT_EQ(_opened.size(), 2);
    EXPECT_EQ(_opened.back().toString(), "mailto:hr@shuxiang.example");
}

TEST_F(JobDetail, WhenThisComputerCannotCallOrMailItSaysSo) {
    // Replaces the fixture's recorder with a failing handler; TearDown still clears it.
    kits::UrlOpener::setHandler([](const QUrl&) { return false; });
    _server.setJsonReply(kJobPath, jobReply(R"(,"min_salary":1,"max_salary":2)", 0));
    auto screen = openLoaded("3001");
    const struct {
        ui::Label* row;
        const char* notice;
    } rows[] = {
        {screen->phoneView()->contentLabel(), "这台电脑无法拨打电话，请用手机拨打025-84561234"},
        {screen->emailView()->contentLabel(), "这台电脑无法发送邮件，请发邮件至hr@shuxiang.example"},
    };
    // Each row takes two alerts: the confirmation, then a "提示" notice naming the number without
    // spaces or the address. After that no alert remains.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.notice);
        ASSERT_TRUE(driver::tap(row.row));
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        driver::tapAlertButton("确定");
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        EXPECT_EQ(driver::visibleAlert()->title(), "提示");
        EXPECT_EQ(driver::visibleAlert()->message(), row.notice);
        driver::tapAlertButton("确定");
        EXPECT_EQ(driver::visibleAlert(), nullptr);
    }
}

TEST_F(JobDetail, TheMerchantRowOpensTheMerchantPageWithTheJobsMerchant) {
    _server.setJsonReply(kJobPath, jobReply("", 0));
    auto screen = openLoaded("3001");
    // The company row's button pushes the merchant page with the job's buid 2001, and that page
    // then asks for this merchant.
    driver::tap(screen->companyView()->seekBusinessProfileButton());
    auto* merchant = waitForTop<BusinessDetailViewController>();
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->buidString(), "2001");
    ASSERT_TRUE(_server.waitForRequests(2));
    EXPECT_EQ(_server.lastRequest().path, "/custom/v1/user/getBusinessDetail");
    EXPECT_EQ(_server.lastRequest().formFields.value("buid"), "2001");
    // The stub does not know the merchant: the page says so before the test ends.
    EXPECT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
}

} // namespace
