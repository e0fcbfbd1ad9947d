/*
 * Drives the Me tab end to end against a running demo service and compares what the screens show
 * with the service's own state and fixtures. Each test builds a navigation controller rooted at
 * MeViewController inside a shown window. It taps rows and buttons through the driver and waits
 * for the expected screen to reach the top of the stack. SetUp and TearDown both clear the stored
 * user info and the saved password, so each test starts signed out, and they install and then
 * remove a device-services stub. The calendar checks rebuild the expected day sections from the
 * service's follow list and compare them section by section with the rendered table.
 */
#include "account/new_login_view_controller.h"
#include "goods/calendar_table_header_view.h"
#include "goods/calendar_table_view_cell.h"
#include "goods/concern_calendar_view_controller.h"
#include "goods/snatch_goods_detail_view_controller.h"
#include "orders/me_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/date_format.h"
#include "platform/kits/secret/secret_store.h"
#include "platform/ui/controls/alert_view.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "service/user_info_store.h"
#include "tests/orders/me_menu_rows.h"
#include "tests/support/demo/running_demo_service.h"
#include "tests/support/driver/driver.h"
#include "widgets/app_delegate_services.h"
#include "widgets/input_text_field.h"
#include "widgets/me_notification_center.h"
#include "widgets/me_notification_table_view_cell.h"
#include "widgets/orange_button_view.h"
#include "widgets/round_corner_button.h"
#include "widgets/setting_view_controller.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using demo::testing::kDemoPassword;
using demo::testing::kDemoPhone;

namespace {

// The id under which the demo service keeps the demo account's follows and orders; the user
// notices fixture is looked up with the same number as text.
constexpr qint64 kDemoUserId = 10086;

// Device services installed for every test: a fixed device id and isIPhone4s false, so whatever
// the screens derive from them is the same on each run.
class FixedDeviceId : public AppDelegateServices {
public:
    [[nodiscard]] bool isIPhone4s() const override { return false; }
    [[nodiscard]] QString deviceId() const override {
        return QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA");
    }
};

// A followed product as the demo service holds it: its name and its rush_time in seconds since the
// epoch, which expectedDays groups by.
struct Followed {
    QString name;
    double rushTime = 0;
};

// The Me tab against the demo service, its login button wired as the app wires it.
class MeTabEndToEnd : public ::testing::Test {
protected:
    // Stops here with the service's error if it failed to start. The store is removed before the
    // Me tab is created so the tab is built signed out, and the stub is installed before any
    // controller exists.
    void SetUp() override {
        ASSERT_TRUE(_service.started()) << _service.error().toStdString();
        _service.pointSettingsHere();
        removeStore();
        AppDelegateServices::install(std::make_shared<FixedDeviceId>());
        _me = ui::ViewController::create<MeViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_me);
        _window = driver::showWindow(_navigation);
    }
    // Releases the window and the navigation stack, removes the stub, and clears the store again
    // so a sign-in made by one test cannot reach the next.
    void TearDown() override {
        _window.reset();
        _navigation.reset();
        AppDelegateServices::install(nullptr);
        removeStore();
    }
    // Signed out here means both the file at UserInfoStore::path() and the secret named password
    // are gone.
    static void removeStore() {
        QFile::remove(UserInfoStore::path());
        kits::SecretStore::shared().removeSecret(QStringLiteral("password"));
    }

    // Taps the menu row (or the view given) and answers the screen on top once it is there.
    template <class Screen> Screen* openRow(const char* title) { return openWith<Screen>(menuRow(title)); }
    // Uses EXPECT rather than ASSERT on null so it can still return nullptr for the caller's
    // ASSERT_NE to stop on. It waits until the top controller has type Screen, settles, then reads
    // the top again for the result.
    template <class Screen> Screen* openWith(QWidget* view) {
        EXPECT_NE(view, nullptr);
        if (!view || !driver::tap(view) ||
            !driver::waitFor([this] { return dynamic_cast<Screen*>(_navigation->topViewController()); })) {
            return nullptr;
        }
        driver::settle();
        return dynamic_cast<Screen*>(_navigation->topViewController());
    }
    MeTableViewCell* menuRow(const char* title) { return meMenuRow(_me.get(), title); }
    // The message centre is taken as the first of the navigation bar's left item views; front()
    // needs that list to be non-empty.
    QWidget* messageCentreButton() { return _navigation->navigationBar()->leftItemViews().front(); }
    // Pops without animation and settles, so the Me tab is on top and laid out before the next
    // tap.
    void backToMe() {
        _navigation->popToRootViewController(false);
        driver::settle();
    }

    // While signed out, the follow calendar row lands on the login screen, which is how this
    // helper reaches it. It succeeds only once the login screen has been popped and the Me tab is
    // top again.
    void logInAsTheDemoUser() {
        auto* login = openRow<NewLoginViewController>("关注日历");
        ASSERT_NE(login, nullptr);
        driver::typeText(login->mobileTextField(), QLatin1String(kDemoPhone));
        driver::typeText(login->passwordTextField(), QLatin1String(kDemoPassword));
        driver::tap(login->loginButton());
        ASSERT_TRUE(driver::waitFor([this] { return _navigation->topViewController() == _me.get(); }));
        driver::settle();
    }

    // Opens the product's goods detail page over the Me tab, taps its follow star and goes back.
    void toggleFollowOnTheDetailPage(const QString& productId, bool followed, const char* message) {
        // Pushed directly rather than through a row. The wait needs both loaded product info and
        // an existing star button. The star must start in the given state, a tap must raise an
        // alert with the given message, and after confirming, the test waits for the selection to
        // flip.
        auto detail = ui::ViewController::create<SnatchGoodsDetailViewController>();
        detail->setProductId(productId);
        detail->setHidesBottomBarWhenPushed(true);
        _navigation->pushViewController(detail, false);
        ASSERT_TRUE(
            driver::waitFor([&] { return !detail->productInfo().isEmpty() && detail->starButton(); }));
        driver::settle();
        EXPECT_EQ(detail->starButton()->isSelected(), followed) << productId.toStdString();
        ASSERT_TRUE(driver::tap(detail->starButton()));
        ASSERT_TRUE(driver::waitFor([] { return driver::visibleAlert() != nullptr; }));
        EXPECT_EQ(driver::visibleAlert()->message(), QString::fromUtf8(message));
        driver::tapAlertButton(QStringLiteral("确定"));
        ASSERT_TRUE(driver::waitFor([&] { return detail->starButton()->isSelected() != followed; }));
        backToMe();
    }

    // What the demo service holds for the demo user, earliest start first.
    std::vector<Followed> followedByTheDemoUser() {
        // Each product id followed under kDemoUserId is resolved through the products fixture for
        // its name and rush_time. stable_sort keeps the service's order among products that share
        // a rush time.
        demo::ServiceState& state = _service.service().state();
        std::vector<Followed> followed;
        for (const QString& id : state.follows.productIds(kDemoUserId)) {
            const QJsonObject product = state.fixtures.findById("products", "products", "product_id", id);
            followed.push_back({product.value("name").toString(), product.value("rush_time").toDouble()});
        }
        std::stable_sort(followed.begin(), followed.end(),
                         [](const Followed& a, const Followed& b) { return a.rushTime < b.rushTime; });
        return followed;
    }

    demo::testing::RunningDemoService _service;
    std::shared_ptr<MeViewController> _me;
    std::shared_ptr<ui::NavigationController> _navigation;
    std::unique_ptr<ui::Window> _window;
};

// The calendar as shown: per section its header's title and status and its rows' names.
struct ShownDay {
    QString title;
    QString status;
    QStringList names;
    // Each row's time label text, in row order.
    QStringList times;
};

// Scrolls each section to the top first so its header view exists when read. Scrolls each row to
// the middle so its cell is loaded. A missing cell records "<off screen>" so it fails the
// comparison instead of being dereferenced, and a section without a header keeps an empty title
// and status.
std::vector<ShownDay> shownDays(ConcernCalendarViewController* calendar) {
    ui::TableView* table = calendar->tableView();
    std::vector<ShownDay> days;
    for (int section = 0; section < table->numberOfSections(); ++section) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated(ui::IndexPath::forRowInSection(0, section),
                                                              ui::TableViewScrollPosition::Top, false);
        driver::settle();
        ShownDay day;
        if (auto* header = dynamic_cast<CalendarTableHeaderView*>(table->headerViewForSection(section))) {
            day.title = header->titleLabel()->text();
            day.status = header->statusButtonView()->orangeButton()->titleForState(ui::ControlStateNormal);
        }
        for (int row = 0; row < table->numberOfRowsInSection(section); ++row) {
            const auto path = ui::IndexPath::forRowInSection(row, section);
            table->scrollToRowAtIndexPathAtScrollPositionAnimated(path, ui::TableViewScrollPosition::Middle,
                                                                  false);
            driver::settle();
            auto* cell = static_cast<CalendarTableViewCell*>(table->cellForRowAtIndexPath(path));
            day.names.append(cell ? cell->nameLabel()->text() : QStringLiteral("<off screen>"));
            day.times.append(cell ? cell->timeLabel()->text() : QStringLiteral("<off screen>"));
        }
        days.push_back(day);
    }
    return days;
}

// Formats seconds since the epoch as a yyyy-MM-dd string. It serves as the raw section title and
// as the notice time label.
QString dayText(double seconds) {
    return foundation::DateFormatter("yyyy-MM-dd")
        .stringFromDate(foundation::DateFormatter::dateWithTimeIntervalSince1970(seconds));
}

// The days the calendar must show for these products, by the rules of its headers.
std::vector<ShownDay> expectedDays(const std::vector<Followed>& followed) {
    // Reads now once so every status and the today and yesterday checks use the same instant. The
    // input must already be sorted by rushTime, because only consecutive products with the same
    // day string share a section. A section's status comes from its first product: a rush time
    // before now gives "已经结束", otherwise "即将开始". Only a day's first row gets an HH:mm time, so
    // products at 09:00 and 14:00 on one day give times ["09:00", ""].
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<ShownDay> days;
    for (const Followed& product : followed) {
        const QString day = dayText(product.rushTime);
        if (days.empty() || days.back().title != day) {
            ShownDay next;
            next.title = day;
            next.status = product.rushTime < double(now.toSecsSinceEpoch()) ? "已经结束" : "即将开始";
            days.push_back(next);
        }
        days.back().names.append(product.name);
        days.back().times.append(
            days.back().times.isEmpty()
                ? foundation::DateFormatter("HH:mm").stringFromDate(
                      foundation::DateFormatter::dateWithTimeIntervalSince1970(product.rushTime))
                : QString());
    }
    // Titles matching today's date become "今天". Titles matching the date 86400 seconds earlier
    // become "昨天". Any other title keeps its yyyy-MM-dd form.
    for (ShownDay& day : days) {
        if (day.title == dayText(double(now.toSecsSinceEpoch()))) {
            day.title = "今天";
        } else if (day.title == dayText(double(now.toSecsSinceEpoch()) - 86400)) {
            day.title = "昨天";
        }
    }
    return days;
}

// ASSERT on the sizes returns early, so the loop never indexes past either vector. The index is
// streamed into each failure to name the section.
void expectSameDays(const std::vector<ShownDay>& shown, const std::vector<ShownDay>& expected) {
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t index = 0; index < shown.size(); ++index) {
        EXPECT_EQ(shown[index].title, expected[index].title) << index;
        EXPECT_EQ(shown[index].status, expected[index].status) << index;
        EXPECT_EQ(shown[index].names, expected[index].names) << index;
        EXPECT_EQ(shown[index].times, expected[index].times) << index;
    }
}

// Signed out: the calendar row opens the login screen with the bottom bar hidden. The message
// centre lists exactly the device notices fixture, and settings also hides the bottom bar.
TEST_F(MeTabEndToEnd, SignedOutTheCalendarAsksForTheLoginAndTheMessageCentreShowsTheDeviceNotices) {
    auto* login = openRow<NewLoginViewController>("关注日历");
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    backToMe();

    auto* centre = openWith<MeNotificationCenter>(messageCentreButton());
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->hidesBottomBarWhenPushed());
    const QJsonArray deviceNotices = _service.service().state().fixtures.list("notices", "device_notices");
    // Reads cells only after the count matches the fixture, and compares row i with fixture entry
    // i, so the order must match too. A notice's time label must be its created_at day.
    ASSERT_TRUE(driver::waitFor([&] { return centre->notificationArray().size() == deviceNotices.size(); }));
    driver::settle();
    for (int row = 0; row < deviceNotices.size(); ++row) {
        auto* cell = static_cast<MeNotificationTableViewCell*>(
            centre->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(row, 0)));
        ASSERT_NE(cell, nullptr);
        const QJsonObject notice = deviceNotices.at(row).toObject();
        EXPECT_EQ(cell->contentLabel()->text(), notice.value("content").toString());
        EXPECT_EQ(cell->timeLabel()->text(), dayText(notice.value("created_at").toDouble()));
    }
    driver::saveScreenshot(_window.get(), "me-message-centre-signed-out");
    backToMe();

    auto* settings = openWith<SettingViewController>(_me->settingsButton());
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->hidesBottomBarWhenPushed());
    backToMe();
    driver::saveScreenshot(_window.get(), "me-tab-rows");
}

// After logging in, the same row opens the calendar itself. At least five followed products are
// required.
TEST_F(MeTabEndToEnd, SignedInTheCalendarListsTheFollowedProductsByDayAndFollowsOnTheDetailPageChangeIt) {
    logInAsTheDemoUser();
    ASSERT_FALSE(_me->shouldGoToLoginViewController());

    auto* calendar = openRow<ConcernCalendarViewController>("关注日历");
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->hidesBottomBarWhenPushed());
    ASSERT_TRUE(driver::waitFor([&] { return calendar->concernCalendarModel() != nullptr; }));
    driver::settle();
    const std::vector<Followed> followed = followedByTheDemoUser();
    ASSERT_GE(followed.size(), 5u);
    // shownDays scrolls the table, so the resting offset is saved and restored before the
    // screenshot.
    const QPointF resting = calendar->tableView()->contentOffset();
    expectSameDays(shownDays(calendar), expectedDays(followed));
    calendar->tableView()->setContentOffset(resting);
    driver::settle();
    driver::saveScreenshot(_window.get(), "me-follow-calendar");
    backToMe();

    // Following one product and unfollowing another on their goods detail pages shows at the next
    // opening of the calendar.
    toggleFollowOnTheDetailPage("1001", false, "关注成功");
    toggleFollowOnTheDetailPage("1009", true, "取消关注成功");
    auto* again = openRow<ConcernCalendarViewController>("关注日历");
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(driver::waitFor([&] { return again->concernCalendarModel() != nullptr; }));
    driver::settle();
    const std::vector<Followed> changed = followedByTheDemoUser();
    EXPECT_EQ(changed.size(), followed.size());
    const auto shown = shownDays(again);
    expectSameDays(shown, expectedDays(changed));
    QStringList names;
    for (const ShownDay& day : shown) {
        names += day.names;
    }
    EXPECT_TRUE(names.contains("双人麻辣火锅套餐"));
    EXPECT_FALSE(names.contains("密室逃脱双人票"));
    backToMe();

    // Signed in, the message centre lists the user's notices and the device's.
    auto* centre = openWith<MeNotificationCenter>(messageCentreButton());
    ASSERT_NE(centre, nullptr);
    const auto& fixtures = _service.service().state().fixtures;
    // Signed in, the expected count is the user's notice_list, found by userid "10086"
    // (kDemoUserId as text), plus all device notices.
    const qsizetype expected = fixtures.findById("notices", "user_notices", "userid", "10086")
                                   .value("notice_list")
                                   .toArray()
                                   .size() +
                               fixtures.list("notices", "device_notices").size();
    ASSERT_TRUE(driver::waitFor([&] { return centre->notificationArray().size() == expected; }));
    QStringList contents;
    for (const QVariant& notice : centre->notificationArray()) {
        contents.append(notice.toMap().value("content").toString());
    }
    EXPECT_TRUE(contents.contains("您的账户余额已到账 1288.00 元。"));
    EXPECT_TRUE(contents.contains("Quellary 2.1 版本上线：关注日历按天列出您关注的商品。"));
    driver::settle();
    driver::saveScreenshot(_window.get(), "me-message-centre-signed-in");
}

// Signed out, the orders row also leads to login. After login it must show one section per order
// the service holds for the demo user.
TEST_F(MeTabEndToEnd, AllOrdersAsksForTheLoginThenListsTheUsersOrders) {
    auto* login = openRow<NewLoginViewController>("全部订单");
    ASSERT_NE(login, nullptr);
    backToMe();
    logInAsTheDemoUser();
    auto* orders = openRow<WholeBillViewController>("全部订单");
    ASSERT_NE(orders, nullptr);
    EXPECT_TRUE(orders->hidesBottomBarWhenPushed());
    ASSERT_TRUE(driver::waitFor([&] { return orders->wholeBillList().has_value(); }));
    EXPECT_EQ(orders->tableView()->numberOfSections(),
              _service.service().state().orders.ofUser(kDemoUserId).size());
}

} // namespace
