/*
 * Tests the Me tab inside a navigation controller against the account fixture's stub server. It
 * covers the menu's layout, the login gate on each row, and the header's swap between signed-in
 * and signed-out views. It also checks what the header, bar buttons and share sheet show and open.
 * Each test calls open() first, then changes the stored user info and either posts the update
 * notification or calls viewWillAppear so the tab reads it again. openRow returns to the root
 * after every push, so one test can open many rows in turn.
 */
#include "account/my_account_view_controller.h"
#include "account/new_login_view_controller.h"
#include "goods/concern_calendar_view_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_table_view_cell.h"
#include "orders/me_view_controller.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/settings.h"
#include "platform/kits/core/call_recorder.h"
#include "platform/kits/screens/feedback_view_controller.h"
#include "platform/kits/screens/share_sheet.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/navigation_bar.h"
#include "reviews/appraise_container_view_controller.h"
#include "tests/account/account_fixture.h"
#include "widgets/me_notification_center.h"
#include "widgets/setting_view_controller.h"

#include <optional>
#include <typeinfo>

namespace {

// The Me tab at the root of its navigation stack, against the stub server.
class MeTab : public AccountTest {
protected:
    // Builds a fresh tab each call; settle lets the first layout finish before views are read.
    void open() {
        _me = ui::ViewController::create<MeViewController>();
        _navigation = ui::ViewController::create<ui::NavigationController>(_me);
        _root = _me;
        _window = driver::showWindow(_navigation);
        driver::settle();
    }

    MeTableViewCell* row(int section, int index) {
        return static_cast<MeTableViewCell*>(
            _me->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRowInSection(index, section)));
    }

    // Taps the row and answers the type of the screen it pushed, then goes back.
    const std::type_info* openRow(int section, int index, bool* hidesTabBar = nullptr) {
        driver::tap(row(section, index));
        // A tap that pushes nothing yields nullptr, which callers assert against.
        if (!driver::waitFor([this] { return topScreen() != _me.get(); })) {
            return nullptr;
        }
        ui::ViewController* screen = topScreen();
        // typeid on the dereferenced pointer gives the dynamic type of the pushed screen.
        const std::type_info* type = &typeid(*screen);
        if (hidesTabBar) {
            *hidesTabBar = screen->hidesBottomBarWhenPushed();
        }
        // Popping without animation puts the tab back on top before the next openRow taps a row.
        _navigation->popToRootViewController(false);
        driver::settle();
        return type;
    }

    // Posts the tab's refresh notification and settles, so the header swap is done when this
    // returns.
    static void postUpdateMeView() {
        foundation::NotificationCenter::defaultCenter().postNotificationName(
            MeViewController::kUpdateMeViewNotification);
        driver::settle();
    }

    std::shared_ptr<MeViewController> _me;
};

TEST_F(MeTab, TheMenuHasSixRowsInFourSectionsWithTheirImages) {
    open();
    ui::TableView* table = _me->tableView();
    ASSERT_EQ(table->numberOfSections(), 4);
    const struct {
        int section;
        int row;
        const char* title;
    } rows[] = {{0, 0, "全部订单"}, {0, 1, "我的赠品"}, {1, 0, "我的钱包"},
                {1, 1, "关注日历"}, {2, 0, "我的评价"}, {3, 0, "意见反馈"}};
    // Six rows across four sections; each row listed must exist with its title, a non-null image
    // and a height of 45.
    EXPECT_EQ(table->numberOfRowsInSection(0) + table->numberOfRowsInSection(1) +
                  table->numberOfRowsInSection(2) + table->numberOfRowsInSection(3),
              6);
    for (const auto& expected : rows) {
        ASSERT_NE(row(expected.section, expected.row), nullptr) << expected.title;
        EXPECT_EQ(row(expected.section, expected.row)->cellTitleLabel()->text(), expected.title);
        EXPECT_FALSE(row(expected.section, expected.row)->cellImageView()->image().isNull())
            << expected.title;
        EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRowInSection(expected.row, expected.section))
                      .height(),
                  45);
    }
    EXPECT_EQ(_me->meTableModel().fetchTableContentWithSectionInRow(2, 0).value("image"), "MeFeedback");
    EXPECT_EQ(_me->meTableModel().fetchTableContentWithSectionInRow(3, 0).value("image"), "MeFeedback");
}

// Signed out, or signed in with an empty token, every row leads to the login; the header follows
// the login flag all the same.
TEST_F(MeTab, EveryRowAsksForTheLoginWhileTheTokenIsMissingOrEmpty) {
    // Both ways of lacking a usable token: no store at all, and a store whose token is empty.
    for (const bool withStore : {false, true}) {
        removeStore();
        if (withStore) {
            signIn({{"accessToken", ""}});
        }
        open();
        // The header follows the login flag, so the empty-token store shows the signed-in header
        // while every row still gates.
        EXPECT_EQ(_me->meInfoView()->superview() != nullptr, withStore);
        EXPECT_EQ(_me->meInfoTempView()->superview() != nullptr, !withStore);
        for (const auto& [section, index] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}}) {
            bool hides = false;
            const std::type_info* opened = openRow(section, index, &hides);
            ASSERT_NE(opened, nullptr);
            EXPECT_EQ(*opened, typeid(NewLoginViewController)) << section << "," << index;
            EXPECT_TRUE(hides);
        }
        // Gating happens before any request goes out.
        EXPECT_TRUE(_server.requests().isEmpty());
    }
}

// The gate reads the store at the tap: a token stored while the tab is open opens the rows at once.
TEST_F(MeTab, SignedInEachRowOpensItsScreenWithoutTheTabBar) {
    // Each target screen's first load gets a success reply.
    for (const char* endpoint : {"/order/getAllOrder", "/order/getCaptchaList", "/wallet/getMyWallet",
                                 "/relate/getFollowedProductList"}) {
        reply(endpoint, R"({"status":10000})");
    }
    open();
    // Before sign-in the first row leads to login; the sign-in after it takes effect at the next
    // tap without reopening the tab.
    EXPECT_EQ(*openRow(0, 0), typeid(NewLoginViewController));
    signIn();
    const std::pair<std::pair<int, int>, const std::type_info*> targets[] = {
        {{0, 0}, &typeid(WholeBillViewController)},         {{0, 1}, &typeid(MyGiftViewController)},
        {{1, 0}, &typeid(MyWalletViewController)},          {{1, 1}, &typeid(ConcernCalendarViewController)},
        {{2, 0}, &typeid(AppraiseContainerViewController)}, {{3, 0}, &typeid(kits::FeedbackViewController)}};
    for (const auto& [path, type] : targets) {
        bool hides = false;
        const std::type_info* opened = openRow(path.first, path.second, &hides);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(*opened, *type) << type->name();
        EXPECT_TRUE(hides);
    }
}

TEST_F(MeTab, TheHeaderShowsTheProfileAndFollowsUpdateMeView) {
    // A stored balance of 12.5 shows as ￥12.50元.
    signIn({{"balance", "12.5"}});
    open();
    MeInfoView* header = _me->meInfoView();
    ASSERT_NE(header->superview(), nullptr);
    EXPECT_EQ(_me->meInfoTempView()->superview(), nullptr);
    EXPECT_EQ(header->meNameLabel()->text(), "小橙");
    EXPECT_EQ(header->meLevelLabel()->text(), "3");
    EXPECT_EQ(header->meAccountRemainsFixLabel()->text(), "账户余额：");
    EXPECT_EQ(header->meAccountRemainsLabel()->text(), "￥12.50元");
    EXPECT_EQ(header->frame().height(), 104);
    // The table starts exactly where the header ends.
    EXPECT_EQ(_me->tableView()->frame().top(), header->frame().bottom());
    driver::saveScreenshot(_window.get(), "me-tab-signed-in");

    // Logging out elsewhere swaps the headers; the table stays right under the new one.
    _store.saveUserInfoWithInfoDict({{"userIsLogin", false}, {"accessToken", ""}});
    postUpdateMeView();
    ASSERT_NE(_me->meInfoTempView()->superview(), nullptr);
    EXPECT_EQ(header->superview(), nullptr);
    EXPECT_EQ(_me->meInfoTempView()->frame().height(), 104);
    EXPECT_EQ(_me->tableView()->frame().top(), _me->meInfoTempView()->frame().bottom());
    EXPECT_EQ(_me->meInfoTempView()->infoButton()->titleForState(ui::ControlStateNormal), "点击登录");
    driver::saveScreenshot(_window.get(), "me-tab-signed-out");

    // Between notifications a changed store does not switch the header; the next one does.
    signIn({{"userNickName", "小橘"}});
    EXPECT_EQ(header->superview(), nullptr);
    postUpdateMeView();
    ASSERT_NE(header->superview(), nullptr);
    EXPECT_EQ(header->meNameLabel()->text(), "小橘");
    EXPECT_EQ(_me->tableView()->frame().top(), header->frame().bottom());
}

// The user who signs in next sees nothing of the last user's avatar: neither without an avatar of
// their own nor with one that does not load. The header shows "MePhoto", the picture it is made with.
TEST_F(MeTab, TheNextUserSeesNoneOfTheLastUsersAvatar) {
    // The first user's avatar is plain green, so a single pixel tells it from the placeholder.
    _server.setReply("/avatars/first.png", teststub::StubReply::png(Qt::green));
    open();
    const struct {
        const char* name;
        const char* avatar;
    } nextUsers[] = {{"without-avatar", ""}, {"avatar-fails", "/avatars/gone.png"}};
    for (const auto& user : nextUsers) {
        SCOPED_TRACE(user.name);
        // Each pass signs the first user in again so the green avatar is on screen before the next
        // user arrives.
        signIn({{"avatar", QString(_server.origin() + "/avatars/first.png")}});
        postUpdateMeView();
        ui::ImageView* photo = _me->meInfoView()->mePhotoImageView();
        ASSERT_TRUE(driver::waitFor(
            [photo] { return photo->image().toImage().pixelColor(5, 5) == QColor(Qt::green); }));

        _store.saveUserInfoWithInfoDict({{"userIsLogin", false}, {"accessToken", ""}});
        postUpdateMeView();
        // The request count before the next sign-in, so the next avatar's fetch can be waited for.
        const qsizetype requested = _server.requests().size();
        // An empty path gives a null URL for the user without an avatar.
        const QString next = *user.avatar ? QString(_server.origin() + user.avatar) : QString();
        signIn({{"userNickName", "小橘"}, {"avatar", next}});
        postUpdateMeView();
        EXPECT_EQ(_me->meInfoView()->meNameLabel()->text(), "小橘");
        const QImage mePhoto = ui::imageNamed(QStringLiteral("MePhoto")).toImage();
        // The placeholder is in place at once, before any load answers.
        EXPECT_EQ(photo->image().toImage(), mePhoto);
        if (!next.isEmpty()) {
            ASSERT_TRUE(_server.waitForRequests(requested + 1));
        }
        // After every load has ended, including the failing one, the placeholder must still be
        // shown.
        ASSERT_TRUE(driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }));
        EXPECT_EQ(photo->image().toImage(), mePhoto);
        driver::saveScreenshot(_window.get(), QStringLiteral("me-tab-next-user-%1").arg(user.name));
    }
}

// The level is shown as stored: any text as it is, a number as its decimal text; what is neither
// shows nothing.
TEST_F(MeTab, TheLevelIsShownAsStored) {
    signIn();
    open();
    // A 5000-character level checks that length does not change what is shown.
    const QString longLevel(5000, QChar(u'级'));
    const struct {
        const char* name;
        std::optional<QVariant> stored; // nullopt: not in the store
        QString shown;
    } cases[] = {{"words", "VIP3", "VIP3"},
                 {"chinese", "黄金会员", "黄金会员"},
                 {"leading zero", "03", "03"},
                 {"spaces", " 3 ", " 3 "},
                 {"number", 3, "3"},
                 {"negative", -1, "-1"},
                 {"fraction", 2.5, "2.5"},
                 {"long", longLevel, longLevel},
                 {"empty", "", ""},
                 {"dictionary", QVariantMap{{"name", "VIP"}}, ""},
                 {"list", QVariantList{3}, ""},
                 {"missing", std::nullopt, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        // Start from the fixture's stored info and set or drop only ulevel.
        QVariantMap info = stored();
        info.remove("ulevel");
        if (c.stored) {
            info.insert("ulevel", *c.stored);
        }
        // The store is cleared and rebuilt from the edited info, so no value from an earlier case
        // remains.
        removeStore();
        _store.generateUserInfo();
        _store.saveUserInfoWithInfoDict(info);
        // viewWillAppear reads the store again without the update notification.
        _me->viewWillAppear(false);
        driver::settle();
        EXPECT_EQ(_me->meInfoView()->meLevelLabel()->text(), c.shown);
        // The name comes through unchanged whatever the level holds.
        EXPECT_EQ(_me->meInfoView()->meNameLabel()->text(), "小橙");
    }
}

// The stored balance is yuan as text; it is shown with two decimals and no cent lost on the way.
TEST_F(MeTab, TheBalanceIsShownWithTwoDecimalsAndEveryAppearanceRefillsIt) {
    signIn();
    open();
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {{"12.5", "￥12.50元"},
                 {"", "￥0.00元"},
                 {"1288", "￥1288.00元"},
                 {"1234567.89", "￥1234567.89元"},
                 {"98765432.1", "￥98765432.10元"}};
    // Large values keep every digit, as 98765432.1 shows as ￥98765432.10元; an empty balance shows
    // as zero.
    for (const auto& c : cases) {
        _store.saveUserInfoWithInfoDict({{"balance", c.stored}});
        // No settle after viewWillAppear: the label is refilled during the call.
        _me->viewWillAppear(false);
        EXPECT_EQ(_me->meInfoView()->meAccountRemainsLabel()->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(MeTab, TheHeaderButtonsAndTheBarButtonsOpenTheirScreens) {
    open();
    // Signed out, the temporary header's button leads to login.
    driver::tap(_me->meInfoTempView()->infoButton());
    auto* login = waitForScreen<NewLoginViewController>();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed());
    _navigation->popToRootViewController(false);
    driver::settle();

    signIn();
    postUpdateMeView();
    // Signed in, the profile header's account button opens the account screen.
    driver::tap(_me->meInfoView()->meAccountManagementButton());
    auto* account = waitForScreen<MyAccountViewController>();
    ASSERT_NE(account, nullptr);
    EXPECT_TRUE(account->hidesBottomBarWhenPushed());
    _navigation->popToRootViewController(false);
    driver::settle();

    // The message centre keeps the tab bar; the settings hide it.
    ASSERT_EQ(_navigation->navigationBar()->leftItemViews().size(), 1);
    // The bar's one left item opens the message centre; of its two right items the settings button
    // comes first.
    driver::tap(_navigation->navigationBar()->leftItemViews().front());
    auto* centre = waitForScreen<MeNotificationCenter>();
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(centre->hidesBottomBarWhenPushed());
    _navigation->popToRootViewController(false);
    driver::settle();
    ASSERT_EQ(_navigation->navigationBar()->rightItemViews().size(), 2);
    EXPECT_EQ(_navigation->navigationBar()->rightItemViews().front(), _me->settingsButton());
    EXPECT_EQ(_me->settingsButton()->frame().size(), QSizeF(18, 18));
    EXPECT_EQ(_me->shareButton()->frame().size(), QSizeF(20, 20));
    driver::tap(_me->settingsButton());
    auto* settings = waitForScreen<SettingViewController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->hidesBottomBarWhenPushed());
}

TEST_F(MeTab, TheShareButtonSharesTheAppWithTheMakersAddress) {
    open();
    // Cleared first so only calls from this tap are counted.
    kits::CallRecorder::shared().clear();
    driver::tap(_me->shareButton());
    driver::settle();
    ASSERT_NE(kits::ShareSheet::visibleSheet(), nullptr);
    const auto calls = kits::CallRecorder::shared().callsOf("sharing");
    // Exactly two sharing calls in this order: anchor the popover with its arrow pointing up, then
    // show the sheet.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].name, "setIPadContainerWithViewArrowDirect");
    EXPECT_EQ(calls[0].arguments.at(1), kits::kShareArrowDirectionUp);
    EXPECT_EQ(calls[1].name, "showShareActionSheet");
    const QString text = "Quellary，天天领赠品，时时抢优惠，开启免费时代";
    const QString maker = foundation::Settings::shared().string("service/maker_url");
    EXPECT_EQ(maker, "http://www.quellary.com");
    // Arguments 2 and 3 are the share text and an empty string; from 5 on come the text again, the
    // link from settings, an empty string, the news media type, true and two empty maps.
    EXPECT_EQ(calls[1].arguments.mid(2, 2), QVariantList({text, ""}));
    EXPECT_EQ(calls[1].arguments.mid(5),
              QVariantList({text, maker, "", kits::kShareMediaTypeNews, true, QVariantMap(), QVariantMap()}));
    // Cancel closes the sheet so it does not outlast the test.
    driver::tap(kits::ShareSheet::visibleSheet()->cancelButton());
}

} // namespace
