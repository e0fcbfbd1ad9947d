/*
 * Drives MeNotificationCenter against the stub server provided by ScreenTest. It covers which
 * notice lists are requested signed out and signed in, and the order rows appear as replies
 * arrive. It also covers failures that reach only the log, date lines, row heights for long text,
 * row taps and the clear button. FixedDeviceId is installed for every test so the device_id field
 * is known, and a log sink collects lines into _log. Rows are read back through rows(), which
 * turns each visible cell into content and date joined by a bar.
 */
#include "platform/foundation/date_format.h"
#include "platform/foundation/log.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "tests/widgets/screen_fixture.h"
#include "widgets/app_delegate_services.h"
#include "widgets/me_notification_center.h"
#include "widgets/me_notification_table_view_cell.h"

#include <algorithm>

namespace {

constexpr auto kUserPath = "/custom/v1/user/getUserNoticeList";
constexpr auto kDevicePath = "/custom/v1/common/getDeviceNoticeList";
constexpr auto kDeviceId = "6B29FC40-CA47-1067-B31D-00DD010662DA";

// Reports a fixed device id; installed in SetUp and removed in TearDown.
class FixedDeviceId : public AppDelegateServices {
public:
    [[nodiscard]] bool isIPhone4s() const override { return false; }
    [[nodiscard]] QString deviceId() const override { return QLatin1String(kDeviceId); }
};

// Seconds since 1970 of a local day and hour.
double secondsOf(int year, int month, int day, int hour = 12) {
    // Built in local time, at noon by default, which keeps the shown day away from day boundaries.
    return double(QDateTime(QDate(year, month, day), QTime(hour, 0)).toSecsSinceEpoch());
}

// Builds a successful reply with status 10000. Contents go into the JSON unescaped, so they must
// hold no quotes or backslashes, and times are cut to whole seconds.
QByteArray noticeList(const QList<QPair<QString, double>>& notices) {
    QStringList items;
    for (const auto& [content, time] : notices) {
        items.append(QStringLiteral(R"({"content":"%1","created_at":%2})").arg(content).arg(qint64(time)));
    }
    return QStringLiteral(R"({"status":10000,"msg":"状态正常","notice_list":[%1]})")
        .arg(items.join(','))
        .toUtf8();
}

class MessageCentre : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        AppDelegateServices::install(std::make_shared<FixedDeviceId>());
        // setLogSink returns the sink it replaces, which is kept so TearDown can put it back.
        _previousSink = foundation::setLogSink([this](const QString& line) { _log.append(line); });
    }
    void TearDown() override {
        foundation::setLogSink(_previousSink);
        AppDelegateServices::install(nullptr);
        ScreenTest::TearDown();
    }

    // The shown rows' texts and date lines, top first.
    QStringList rows(MeNotificationCenter* screen) {
        // Settles first so the table has taken the latest data before its rows are read.
        driver::settle();
        QStringList texts;
        for (int row = 0; row < screen->tableView()->numberOfRowsInSection(0); ++row) {
            auto* cell = static_cast<MeNotificationTableViewCell*>(
                screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
            // Rows whose cell does not exist are reported as off screen, so the list length still
            // equals the row count.
            texts.append(cell ? QString(cell->contentLabel()->text() + " | " + cell->timeLabel()->text())
                              : QStringLiteral("<off screen>"));
        }
        return texts;
    }
    // Pushes the screen and waits until `requests` requests have reached the server. It then waits
    // until no progress overlay remains on the view.
    std::shared_ptr<MeNotificationCenter> openAndWait(qsizetype requests) {
        auto screen = push<MeNotificationCenter>();
        EXPECT_TRUE(_server.waitForRequests(requests));
        driver::settle();
        EXPECT_TRUE(
            driver::waitFor([&] { return ui::ProgressOverlay::overlaysForView(screen->view()).isEmpty(); }));
        return screen;
    }

    QStringList _log;
    foundation::LogSink _previousSink;
};

TEST_F(MessageCentre, SignedOutOnlyTheDeviceNoticesAreAskedForWithoutOverlay) {
    _server.setJsonReply(kDevicePath, noticeList({{"新版本上线", secondsOf(2026, 3, 5)},
                                                  {"周末狂欢", secondsOf(2026, 2, 1)}}));
    auto screen = push<MeNotificationCenter>();
    // Checked right after the push: when signed out, no overlay shows at all.
    EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(screen->view()).isEmpty());
    ASSERT_TRUE(_server.waitForRequests(1));
    // Polls until both notices have arrived, rather than sleeping a fixed time.
    ASSERT_TRUE(driver::waitFor([&] { return screen->notificationArray().size() == 2; }));
    EXPECT_EQ(_server.requestsTo(kUserPath).size(), 0);
    const auto request = _server.requestsTo(kDevicePath).value(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.formFields.value("device_id"), kDeviceId);
    EXPECT_EQ(rows(screen.get()), (QStringList{"新版本上线 | 2026-03-05", "周末狂欢 | 2026-02-01"}));
    EXPECT_EQ(_navigation->navigationBar()->title(), "消息中心");
    // 64 points down, beneath the navigation bar.
    EXPECT_EQ(screen->view()->frame().top(), 64); // below the bar
    EXPECT_FALSE(screen->hidesBottomBarWhenPushed());

    // The store after a logout keeps an empty token: still nobody to ask for.
    storeUserInfo({{"userIsLogin", false}, {"accessToken", ""}});
    _server.clearRequests();
    // Pushed again. Exactly one request, and none to the user path, shows that an empty token
    // counts as signed out.
    auto again = push<MeNotificationCenter>();
    ASSERT_TRUE(_server.waitForRequests(1));
    driver::settle();
    EXPECT_EQ(_server.requestsTo(kUserPath).size(), 0);
    EXPECT_EQ(_server.requests().size(), 1);
}

TEST_F(MessageCentre, SignedInBothListsShowInTheOrderTheirRepliesArrive) {
    storeUserInfo({{"userIsLogin", true}, {"accessToken", "tok-7"}});
    const struct {
        int userDelay;
        int deviceDelay;
        QStringList rows;
    } cases[] = {
        {0, 500, {"订单已发货 | 2026-04-02", "余额到账 | 2026-04-01", "新版本上线 | 2026-03-05"}},
        {500, 0, {"新版本上线 | 2026-03-05", "订单已发货 | 2026-04-02", "余额到账 | 2026-04-01"}},
    };
    // Each case delays one reply by 500 ms. Rows follow arrival order, not created_at, so the
    // device notice leads only when its reply comes first.
    for (const auto& c : cases) {
        _server.clearRequests();
        auto user = teststub::StubReply::json(
            noticeList({{"订单已发货", secondsOf(2026, 4, 2)}, {"余额到账", secondsOf(2026, 4, 1)}}));
        user.delayMilliseconds = c.userDelay;
        auto device = teststub::StubReply::json(noticeList({{"新版本上线", secondsOf(2026, 3, 5)}}));
        device.delayMilliseconds = c.deviceDelay;
        _server.setReply(kUserPath, user);
        _server.setReply(kDevicePath, device);

        auto screen = push<MeNotificationCenter>();
        // Signed in, one overlay shows while the requests run, and it is gone once both lists are
        // in.
        EXPECT_EQ(ui::ProgressOverlay::overlaysForView(screen->view()).size(), 1);
        ASSERT_TRUE(driver::waitFor([&] { return screen->notificationArray().size() == 3; }));
        EXPECT_TRUE(ui::ProgressOverlay::overlaysForView(screen->view()).isEmpty());
        EXPECT_EQ(_server.requestsTo(kUserPath).value(0).formFields.value("access_token"), "tok-7");
        EXPECT_EQ(rows(screen.get()), c.rows);
        // Pops the screen so the next case pushes a fresh one.
        back();
    }
}

TEST_F(MessageCentre, FailuresOnlyGoToTheLogAndTheOtherListStillShows) {
    storeUserInfo({{"userIsLogin", true}, {"accessToken", "expired"}});
    // A status other than 10000 is a failure. Its msg must appear in the log after the user-list
    // prefix, and no alert may show.
    _server.setJsonReply(kUserPath, R"({"status":10003,"msg":"登录已过期，请重新登录"})");
    _server.setJsonReply(kDevicePath, noticeList({{"新版本上线", secondsOf(2026, 3, 5)}}));
    auto screen = openAndWait(2);
    ASSERT_TRUE(driver::waitFor([&] { return _log.contains("User notice List: 登录已过期，请重新登录"); }))
        << _log.join('\n').toStdString();
    ASSERT_TRUE(driver::waitFor([&] { return screen->notificationArray().size() == 1; }));
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    EXPECT_EQ(rows(screen.get()), QStringList{"新版本上线 | 2026-03-05"});
    back();

    // The device list fails in transport; a success without "notice_list" changes nothing.
    _log.clear();
    _server.clearRequests();
    // The server closes the connection, a transport failure, which must be logged after the
    // device-list prefix.
    _server.setReply(kDevicePath, teststub::StubReply::misbehaving(teststub::StubReply::Behaviour::Close));
    _server.setJsonReply(kUserPath, R"({"status":10000,"msg":"状态正常"})");
    auto second = openAndWait(2);
    ASSERT_TRUE(driver::waitFor([&] {
        return std::any_of(_log.begin(), _log.end(),
                           [](const QString& line) { return line.startsWith("Device notice List: "); });
    })) << _log.join('\n').toStdString();
    EXPECT_EQ(driver::visibleAlert(), nullptr);
    // Neither list adds anything: the user reply has no notice_list and the device request failed.
    EXPECT_TRUE(second->notificationArray().isEmpty());
}

TEST_F(MessageCentre, DatesLongNoticesRowTapsAndTheClearButton) {
    const QString longNotice =
        QString("恭喜您抢到双人麻辣火锅套餐，请在全部订单中完成支付，凭领取码到店使用。").repeated(3);
    // 29 December 2025 already counts to week 1 of 2026; the line shows the calendar year.
    _server.setJsonReply(kDevicePath, noticeList({{"年末提醒", secondsOf(2025, 12, 29, 23)},
                                                  {longNotice, secondsOf(2026, 1, 1, 0)},
                                                  {"短消息", QString("1767225600").toDouble()}}));
    auto screen = openAndWait(1);
    ASSERT_TRUE(driver::waitFor([&] { return screen->notificationArray().size() == 3; }));
    const QStringList shown = rows(screen.get());
    EXPECT_EQ(shown.value(0), "年末提醒 | 2025-12-29");
    EXPECT_EQ(shown.value(1), longNotice + " | 2026-01-01");
    // The expected text is built with the same formatter from the same seconds, so the check holds
    // in any time zone.
    EXPECT_EQ(shown.value(2),
              QString("短消息 | ") +
                  foundation::DateFormatter("yyyy-MM-dd")
                      .stringFromDate(foundation::DateFormatter::dateWithTimeIntervalSince1970(1767225600)));

    ui::TableView* table = screen->tableView();
    const double shortRow = table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(0, 0)).height();
    const double longRow = table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 0)).height();
    auto* longCell = static_cast<MeNotificationTableViewCell*>(
        table->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(1, 0)));
    ASSERT_NE(longCell, nullptr);
    // The long text wraps to a height of more than three times the date label's height.
    EXPECT_GT(longCell->contentLabel()->frame().height(), 3 * longCell->timeLabel()->frame().height());
    // The row covers both labels plus at least 24 points of padding, and the content keeps 8
    // points clear of the table's right edge.
    EXPECT_GE(longRow,
              longCell->contentLabel()->frame().height() + longCell->timeLabel()->frame().height() + 24);
    EXPECT_LE(longCell->contentLabel()->frame().right(), table->frame().width() - 8);
    EXPECT_GT(longRow, shortRow + 30);
    // Saves an image of the window for inspection.
    driver::saveScreenshot(_window.get(), "message-centre");

    // A tap only flashes the row.
    ASSERT_TRUE(driver::tap(longCell));
    driver::settle();
    // After the tap no row stays selected and nothing new is pushed.
    EXPECT_FALSE(table->indexPathForSelectedRow().has_value());
    EXPECT_EQ(_navigation->topViewController(), screen.get());

    // "清空" empties what is shown and asks the service nothing.
    _server.clearRequests();
    // The clear item must be the only right bar view; it is tapped as a view.
    const QList<ui::View*> barItems = _navigation->navigationBar()->rightItemViews();
    ASSERT_EQ(barItems.size(), 1);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().front()->title(), "清空");
    ASSERT_TRUE(driver::tap(barItems.front()));
    driver::settle();
    EXPECT_TRUE(_log.contains("clear button is pressed."));
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    // Clearing only empties the local list: the log records the press, the table has no rows and
    // the server sees no request.
    EXPECT_TRUE(_server.requests().isEmpty());
}

} // namespace
