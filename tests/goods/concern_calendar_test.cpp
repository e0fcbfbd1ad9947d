/*
 * Tests the followed-products calendar screen against a stub server, with the model's clock fixed
 * at kNow. A signed-in user makes the screen post its token and group the reply's products into
 * day sections whose headers name the day and a status. The tests read the sections back as text,
 * check the header and row layout in points, and check that an unsigned screen asks nothing while
 * a refused or cut reply shows an alert.
 */
#include "goods/calendar_table_header_view.h"
#include "goods/calendar_table_view_cell.h"
#include "goods/concern_calendar_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/api_model.h"
#include "service/service_reply.h"
#include "service/user_info_store.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stub/stub_server.h"
#include "widgets/orange_button_view.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

constexpr auto kPath = "/custom/v1/relate/getFollowedProductList";

// A Wednesday afternoon, local time.
const QDateTime kNow(QDate(2026, 6, 10), QTime(14, 0));

// Answers the epoch seconds of a local time that lies dayOffset days from kNow. For example, at(1,
// 15, 5) is 2026-06-11 at 15:05.
double at(int dayOffset, int hour, int minute = 0) {
    return double(QDateTime(kNow.date().addDays(dayOffset), QTime(hour, minute)).toSecsSinceEpoch());
}

// Every entry has product_id 1, and rush_time is written in whole seconds, because the qint64 cast
// drops any fraction.
QByteArray followList(const QList<QPair<QString, double>>& items) {
    QStringList entries;
    for (const auto& [name, rushTime] : items) {
        entries.append(QStringLiteral(R"({"product_id":1,"pname":"%1","rush_time":%2})")
                           .arg(name)
                           .arg(qint64(rushTime)));
    }
    return QStringLiteral(R"({"status":10000,"msg":"状态正常","follow_list":[%1]})")
        .arg(entries.join(','))
        .toUtf8();
}

class ConcernCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::Settings::shared().setValue(QStringLiteral("service/api_host"), _server.origin());
        QFile::remove(UserInfoStore::path());
        // The clock is fixed before any screen exists, so "今天", "昨天" and the statuses are judged
        // against kNow.
        ConcernCalendarModel::setClock([] { return kNow; });
    }
    void TearDown() override {
        // Taps 确定 until no alert is left, since one test can leave an alert behind.
        while (driver::visibleAlert()) {
            driver::tapAlertButton(QStringLiteral("确定"));
        }
        _window.reset();
        _navigation.reset();
        ConcernCalendarModel::setClock({});
        QFile::remove(UserInfoStore::path());
    }

    // The saved token is what the request sends as access_token.
    void signIn(const QString& token) {
        _store.generateUserInfo();
        _store.saveUserInfoWithInfoDict({{"userIsLogin", true}, {"accessToken", token}});
    }

    std::shared_ptr<ConcernCalendarViewController> open() {
        auto screen = ui::ViewController::create<ConcernCalendarViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(screen);
        _window = driver::showWindow(_navigation);
        return screen;
    }
    // Opens the screen and waits until the reply has been handled.
    std::shared_ptr<ConcernCalendarViewController> openAndLoad() {
        auto screen = open();
        // The wait uses EXPECT rather than ASSERT because this helper returns a value.
        EXPECT_TRUE(driver::waitFor(
            [&] { return screen->concernCalendarModel() != nullptr || driver::visibleAlert() != nullptr; }));
        driver::settle();
        return screen;
    }

    // Each section as "header title/status: time name, time name".
    static QStringList sections(ConcernCalendarViewController* screen) {
        ui::TableView* table = screen->tableView();
        QStringList result;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            // Sections without a calendar header read as "<no header>", and rows without a cell
            // read as "<off screen>".
            auto* header = dynamic_cast<CalendarTableHeaderView*>(table->headerViewForSection(section));
            QString text =
                header ? header->titleLabel()->text() + "/" +
                             header->statusButtonView()->orangeButton()->titleForState(ui::ControlStateNormal)
                       : QStringLiteral("<no header>");
            QStringList rows;
            for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
                auto* cell = static_cast<CalendarTableViewCell*>(
                    table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, section)));
                rows.append(
                    cell ? QString(cell->timeLabel()->text() + " " + cell->nameLabel()->text()).trimmed()
                         : QStringLiteral("<off screen>"));
            }
            result.append(text + ": " + rows.join(", "));
        }
        return result;
    }

    // Declared first, so it is destroyed last, after the window and navigation.
    teststub::StubServer _server;
    APIModel _store;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

TEST_F(ConcernCalendar, ProductsAreGroupedByDayInReplyOrderWithTheTimeOnEachDaysFirstRow) {
    signIn("tok-9");
    const struct {
        const char* name;
        QList<QPair<QString, double>> items;
        QStringList sections;
    } cases[] = {
        {"A A B",
         {{"火锅", at(0, 13, 59)}, {"蛋糕", at(0, 20)}, {"咖啡", at(1, 15, 5)}},
         {"今天/已经结束: 13:59 火锅, 蛋糕", "2026-06-11/即将开始: 15:05 咖啡"}},
        {"A B A",
         {{"美甲", at(-1, 9)}, {"写真", at(3, 10)}, {"保洁", at(-1, 21)}},
         {"昨天/已经结束: 09:00 美甲", "2026-06-13/即将开始: 10:00 写真", "昨天/已经结束: 21:00 保洁"}},
        {"starting now, two days ago",
         {{"充电头", at(0, 14)}, {"榨汁杯", at(-2, 8, 30)}},
         {"今天/正在进行: 14:00 充电头", "2026-06-08/已经结束: 08:30 榨汁杯"}},
        {"empty", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        _server.clearRequests();
        _server.setJsonReply(kPath, followList(c.items));
        auto screen = openAndLoad();
        EXPECT_EQ(sections(screen.get()), c.sections);
        EXPECT_EQ(driver::visibleAlert(), nullptr);
        ASSERT_EQ(_server.requestsTo(kPath).size(), 1);
        EXPECT_EQ(_server.requestsTo(kPath).front().formFields.value("access_token"), "tok-9");
        EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(screen->view()).isEmpty());
        // Screenshots are taken only for the three-item cases, once animations have finished.
        if (c.items.size() == 3) {
            driver::finishAnimations();
            driver::settle();
            driver::saveScreenshot(_window.get(),
                                   QStringLiteral("follow-calendar-%1").arg(c.name).replace(' ', '-'));
        }
    }
}

TEST_F(ConcernCalendar, LayoutOfTheDayHeaderAndTheRows) {
    signIn("tok-9");
    _server.setJsonReply(
        kPath,
        followList({{"双人麻辣火锅套餐，午市晚市通用，含毛肚鸭肠，周末节假日通用，无需预约", at(0, 18)}}));
    auto screen = openAndLoad();
    ui::TableView* table = screen->tableView();
    // The view starts 64 points down and is 504 high, which with the default 568-point screen
    // height fills the rest of the screen.
    EXPECT_EQ(screen->view()->frame(), QRectF(0, 64, 320, 504));
    EXPECT_EQ(table->frame(), QRectF(0, 0, 320, 504));
    EXPECT_EQ(table->contentInset().top, -24);
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 45);
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)).height(), 45);
    EXPECT_EQ(table->rectForFooterInSection(0).height(), 6);

    auto* header = dynamic_cast<CalendarTableHeaderView*>(table->headerViewForSection(0));
    ASSERT_NE(header, nullptr);
    // The 20-point image is centred in the 45-point header, so its top is (45 - 20) / 2 = 12.5.
    // The 80-point status button ends 8 points from the 320-point edge, at 232.
    EXPECT_EQ(header->imageView()->frame(), QRectF(8, 12.5, 20, 20));
    EXPECT_EQ(header->titleLabel()->frame().left(), 36);
    EXPECT_EQ(header->titleLabel()->frame().center().y(), 22.5);
    EXPECT_EQ(header->statusButtonView()->frame(), QRectF(232, 7.5, 80, 30));

    auto* cell = static_cast<CalendarTableViewCell*>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)));
    ASSERT_NE(cell, nullptr);
    const QRectF time = cell->timeLabel()->frame();
    EXPECT_EQ(time.left(), 8);
    EXPECT_EQ(time.width(), 40);
    // The 10-point arrow is centred on the time label's middle.
    EXPECT_EQ(cell->arrowImageView()->frame(), QRectF(52, time.center().y() - 5, 20, 10));
    const QRectF name = cell->nameLabel()->frame();
    EXPECT_EQ(name.left(), 92);
    EXPECT_EQ(name.right(), cell->contentView()->frame().width() - 8);
    EXPECT_EQ(name.center().y(), time.center().y());
    EXPECT_EQ(cell->nameLabel()->numberOfLines(), 2);

    // A tap only flashes the row.
    ASSERT_TRUE(driver::tap(cell));
    driver::settle();
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_EQ(_navigation->viewControllers().size(), 1u);
}

TEST_F(ConcernCalendar, WithoutAStoreNothingIsAskedAndFailuresShowTheAlert) {
    // With no stored user, nothing is requested and no overlay is shown.
    auto unsigned_ = open();
    driver::settle();
    EXPECT_TRUE(_server.requests().isEmpty());
    EXPECT_EQ(unsigned_->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(unsigned_->view()).isEmpty());
    // The window is dropped before the next part, so each part opens a fresh screen.
    _window.reset();

    signIn("expired");
    _server.setJsonReply(kPath, R"({"status":10003,"msg":"登录已过期，请重新登录"})");
    auto refused = openAndLoad();
    ASSERT_NE(driver::visibleAlert(), nullptr);
    EXPECT_EQ(driver::visibleAlert()->title(), "提示");
    EXPECT_EQ(driver::visibleAlert()->message(), "登录已过期，请重新登录");
    EXPECT_TRUE(driver::tapAlertButton("确定"));
    EXPECT_EQ(refused->tableView()->numberOfSections(), 0);
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(refused->view()).isEmpty());
    _window.reset();

    // The stub closes the connection, and the alert then shows the message ServiceReply builds for
    // the error "closed".
    _server.setReply(kPath, teststub::StubReply::misbehaving(teststub::StubReply::Behaviour::Close));
    auto cut = openAndLoad();
    ASSERT_NE(driver::visibleAlert(), nullptr);
    EXPECT_EQ(driver::visibleAlert()->message(), ServiceReply::message({{"error", "closed"}}));
    EXPECT_FALSE(driver::visibleAlert()->message().isEmpty());
    EXPECT_EQ(cut->tableView()->numberOfSections(), 0);
}

} // namespace
