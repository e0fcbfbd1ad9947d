/*
 * Drives the app's first-launch welcome pages and its tab bar through the app test fixture. The
 * welcome tests swipe, drag, press keys, run accessibility actions and click the dots, then check
 * that leaving the fourth page fades the tab bar in over a picture. The other tests cover push
 * messages on the home tab, each tab's item and bar style, the Me tab's login and account flow,
 * and the app delegate's helpers. Helpers in the anonymous namespace swipe the welcome scroll view
 * and find the root tab bar controller and a tab's navigation controller. Tests that need the tab
 * bar launch, quit and launch again; loops that launch more than once reset the first-launch
 * default after quitting.
 */
#include "account/my_account_view_controller.h"
#include "account/new_login_view_controller.h"
#include "app/main_tab_bar_controller.h"
#include "app/push_notification_view_controller.h"
#include "app/welcome_interface_views.h"
#include "app/welcome_view_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_view_controller.h"
#include "platform/foundation/data_folder.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/user_defaults.h"
#include "platform/kits/push/push_kit.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/page_control.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/driver/driver.h"
#include "widgets/app_delegate_services.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <typeinfo>

namespace {

// A finger swipe across the middle of the scroll view, `pages` page widths to the left (negative:
// to the right), released at once.
void swipe(ui::ScrollView* scrollView, double pages) {
    // Starts at 90% of the width, 300 down; the end lies 0.7 widths per page further left, e.g. a
    // 320-wide view swiped one page goes from x 288 to x 64.
    const QPointF start = scrollView->convertPointToView({scrollView->frame().width() * 0.9, 300}, nullptr);
    const QPointF end = start - QPointF(scrollView->frame().width() * 0.7 * pages, 0);
    scrollView->beginDragging(start);
    // Passes through the midpoint, so the drag is made of two moves rather than one jump.
    scrollView->dragTo((start + end) / 2);
    scrollView->dragTo(end);
    scrollView->endDragging();
    // Lets the pages come to rest before the caller reads the offset or the dots.
    driver::settle();
}

// The welcome pages of a first launch, swiped on to the fourth page; null where the window shows none.
std::shared_ptr<WelcomeViewController> welcomeOnTheFourthPage(ui::Window* window) {
    // Null when the root is not the welcome screen, and the loop's condition then skips the
    // swipes; three one-page swipes go from page 0 to page 3.
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(window->rootViewController());
    for (int page = 1; welcome && page <= 3; ++page) {
        swipe(welcome->scrollView(), 1);
    }
    return welcome;
}

MainTabBarController* tabBarRoot(ui::Window* window) {
    const ui::ViewControllerPtr root = window->rootViewController();
    // Matches the exact type only, and gives null while the welcome screen is still the root;
    // `*root` is only read once root is known to be non-null.
    return root && typeid(*root) == typeid(MainTabBarController)
               ? static_cast<MainTabBarController*>(root.get())
               : nullptr;
}

ui::NavigationController* tab(MainTabBarController* tabBar, int index) {
    // at() throws for an index past the last tab; a tab whose controller is not a navigation
    // controller gives null.
    return dynamic_cast<ui::NavigationController*>(tabBar->viewControllers().at(size_t(index)).get());
}

} // namespace

TEST_F(AppTest, SwipingPastTheFourthWelcomePageFadesTheTabBarIn) {
    launch();
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(window()->rootViewController());
    ASSERT_TRUE(welcome);
    ui::ScrollView* scrollView = welcome->scrollView();
    // Five widths: the four welcome pages plus the position past the last one.
    ASSERT_EQ(scrollView->contentSize().width(), 5 * scrollView->frame().width());
    driver::saveScreenshot(window(), "welcome-page-1");

    // Back and forth between the four pages only moves the dot.
    const struct {
        double pages;
        int page;
    } steps[] = {{1, 1}, {1, 2}, {-1, 1}, {1, 2}, {1, 3}};
    for (const auto& step : steps) {
        swipe(scrollView, step.pages);
        EXPECT_EQ(welcome->pageControl()->currentPage(), step.page);
        EXPECT_EQ(window()->rootViewController(), welcome);
    }
    driver::saveScreenshot(window(), "welcome-page-4");

    // Delivered while the welcome pages are still the root.
    kits::PushKit::deliverCustomMessage({{"content", "欢迎页上的消息"}});
    // One more swipe past the fourth page makes the tab bar the root, on the home tab and fully
    // opaque.
    swipe(scrollView, 1);
    MainTabBarController* tabBar = tabBarRoot(window());
    ASSERT_NE(tabBar, nullptr);
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    EXPECT_EQ(tabBar->view()->alpha(), 1.0);
    EXPECT_EQ(tabBar->view()->superview(), window());
    // The message that came while the welcome pages showed is gone.
    EXPECT_EQ(driver::navigationStack(tab(tabBar, 0)).size(), 1u);
}

// A drag that carries the pages to the position past the last one, where the edge holds them, is let
// go where they already rest: nothing is left to decelerate, and the tab bar fades in all the same.
// With a mouse that is a swipe whose momentum the next drag cuts short, or one long drag.
TEST_F(AppTest, ADragLetGoAtThePositionPastTheLastPageFadesTheTabBarIn) {
    // Two rounds, each from a fresh launch swiped on to the fourth page.
    for (const bool cutShort : {false, true}) {
        SCOPED_TRACE(cutShort ? "a swipe cut short by the next drag" : "one long drag");
        launch();
        const auto welcome = welcomeOnTheFourthPage(window());
        ASSERT_TRUE(welcome);
        ASSERT_EQ(welcome->pageControl()->currentPage(), 3);
        ui::ScrollView* scrollView = welcome->scrollView();
        const double width = scrollView->frame().width();
        if (cutShort) {
            // Keeps the first drag's deceleration running when the second drag begins.
            ui::setAnimationsFinishImmediately(false);
            scrollView->beginDragging({width * 0.9, 300});
            scrollView->dragTo({width * 0.5, 300});
            scrollView->dragTo({width * 0.2, 300});
            scrollView->endDragging();
            // The first release has not yet carried the pages to the position past the last page.
            ASSERT_LT(scrollView->contentOffset().x(), 4 * width);
            // The second drag, 0.8 widths, cuts the first one's momentum short and pushes the
            // pages to the edge.
            scrollView->beginDragging({width * 0.9, 300});
            scrollView->dragTo({width * 0.1, 300});
            scrollView->endDragging();
            driver::settle();
            // Ends any animation still running and restores finishing at once for the checks that
            // follow.
            ui::finishRunningAnimations();
            ui::setAnimationsFinishImmediately(true);
        } else {
            // Two pages, 1.4 widths, more than the one page left, so the edge stops the pages at 4
            // widths.
            swipe(scrollView, 2);
        }
        EXPECT_EQ(scrollView->contentOffset().x(), 4 * width);
        EXPECT_NE(tabBarRoot(window()), nullptr);
        quit();
        // Removing the first-launch key lets the next round's launch open on the welcome pages
        // again.
        foundation::UserDefaults::standardUserDefaults().removeObjectForKey(
            QLatin1String(AppDelegate::kFirstTimeLoginKey));
    }
}

// A keyboard or screen-reader user leaves the pages too: each page is named by what it shows and
// offers its next (last: finish) action; Right arrow, Return and Space do the same, page and dots
// together, also after a Tab that finds no stop.
TEST_F(AppTest, WelcomePagesAreNamedAndLeftByTheirActionsOrTheKeys) {
    // Needed for the Tab and Space presses of the third way.
    ui::installKeyboardNavigation();
    const struct {
        const char* way;
        std::function<void(ui::ScrollView*, int page)> next;
    } ways[] = {
        {"actions",
         [](ui::ScrollView* scrollView, int page) {
             // The page view whose x divided by the width truncates to `page` (x 640 in a 320-wide
             // view is page 2) must offer one action, "下一页" on pages 0 to 2 and "开始使用" on the
             // last, which is then performed.
             const auto pages = scrollView->findChildren<WelcomePageView*>();
             for (WelcomePageView* view : pages) {
                 if (int(view->frame().x() / scrollView->frame().width()) == page) {
                     QAccessibleActionInterface* actions =
                         QAccessible::queryAccessibleInterface(view)->actionInterface();
                     ASSERT_NE(actions, nullptr);
                     ASSERT_EQ(actions->actionNames().size(), 1);
                     EXPECT_EQ(actions->actionNames().front(), page == 3 ? "开始使用" : "下一页");
                     actions->doAction(actions->actionNames().front());
                 }
             }
         }},
        {"keys",
         [](ui::ScrollView* scrollView, int page) {
             // Indexed by page, so one round uses Right, Return and Space to move on and Enter to
             // leave the last page.
             const Qt::Key keys[] = {Qt::Key_Right, Qt::Key_Return, Qt::Key_Space, Qt::Key_Enter};
             QTest::keyClick(scrollView->window(), keys[page]);
         }},
        {"Space after Tab",
         [](ui::ScrollView* scrollView, int /*page*/) {
             // Tab finds no stop, yet the Space after it must still move the pages on.
             driver::pressKey(Qt::Key_Tab);
             EXPECT_TRUE(ui::keyboardFocusChain(scrollView->window()).isEmpty())
                 << "the dots do nothing on a press, so they are no stop";
             driver::pressKey(Qt::Key_Space);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        launch();
        auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(window()->rootViewController());
        ASSERT_TRUE(welcome);
        QStringList names;
        for (WelcomePageView* view : welcome->scrollView()->findChildren<WelcomePageView*>()) {
            names << QAccessible::queryAccessibleInterface(view)->text(QAccessible::Name);
        }
        // Names are checked by content, not by position; on failure every name found is printed.
        EXPECT_TRUE(names.contains("整点开抢：每天准时上新，好货限时抢")) << names.join(" | ").toStdString();
        EXPECT_TRUE(names.contains("发现身边好店：商家活动与招聘信息，一手掌握"));
        // Before each step both the dots and the offset must be at `page`, so a way that moved
        // only one of them fails on the next step.
        for (int page = 0; page < 4; ++page) {
            EXPECT_EQ(welcome->pageControl()->currentPage(), page);
            EXPECT_EQ(welcome->scrollView()->contentOffset().x(),
                      page * welcome->scrollView()->frame().width());
            way.next(welcome->scrollView(), page);
            driver::settle();
        }
        // Four steps from page 0 leave the welcome pages for the tab bar.
        EXPECT_NE(tabBarRoot(window()), nullptr);
        quit();
        // Marks the next launch as a first one, so the next round starts on the welcome pages.
        foundation::UserDefaults::standardUserDefaults().setBoolForKey(true,
                                                                       QStringLiteral("FIRST_TIME_LOGIN"));
    }
}

// The dots only tell the page: a click on them moves neither the dots nor the page away from the other.
TEST_F(AppTest, AClickOnTheWelcomeDotsLeavesThemWithThePage) {
    launch();
    auto welcome = std::dynamic_pointer_cast<WelcomeViewController>(window()->rootViewController());
    ASSERT_TRUE(welcome);
    driver::settle();
    ui::PageControl* dots = welcome->pageControl();
    const QRectF bounds = dots->bounds();
    // A tap near the right end of the dots, then one near the left end.
    for (const QPointF& point : {QPointF(bounds.right() - 2, bounds.center().y()),
                                 QPointF(bounds.left() + 2, bounds.center().y())}) {
        driver::tapAt(dots, point);
        driver::settle();
        const double width = welcome->scrollView()->frame().width();
        // The division truncates, so an offset between two pages counts as the lower page.
        EXPECT_EQ(dots->currentPage(), int(welcome->scrollView()->contentOffset().x() / width)) << point.x();
    }
}

// Past the fourth page the dots go and a picture shows under the tab bar fading in, never a blank page.
TEST_F(AppTest, LeavingTheWelcomePagesFadesOverAPictureWithoutTheDots) {
    launch();
    const auto welcome = welcomeOnTheFourthPage(window());
    ASSERT_TRUE(welcome);
    ASSERT_EQ(welcome->pageControl()->currentPage(), 3);
    ui::ScrollView* scrollView = welcome->scrollView();
    const double width = scrollView->frame().width();
    EXPECT_FALSE(welcome->pageControl()->isHidden());
    // Halfway into the fifth position the dots are hidden; back on the fourth page they show
    // again.
    scrollView->setContentOffset({3.5 * width, 0});
    EXPECT_TRUE(welcome->pageControl()->isHidden()) << "while the fifth position comes in";
    scrollView->setContentOffset({3 * width, 0});
    EXPECT_FALSE(welcome->pageControl()->isHidden());

    // Keeps the fade running so its first moments can be checked.
    ui::setAnimationsFinishImmediately(false);
    swipe(scrollView, 1);
    // The pages have reached the position past the last one while an animation is still going.
    ASSERT_TRUE(driver::waitFor(
        [&] { return scrollView->contentOffset().x() == 4 * width && ui::hasRunningAnimations(); }));
    EXPECT_EQ(window()->rootViewController(), welcome) << "the tab bar is fading in";
    EXPECT_TRUE(welcome->pageControl()->isHidden());
    const auto pages = scrollView->findChildren<WelcomePageView*>();
    // The page view at 4 widths is the picture under the fade; it must have an image and fill the
    // scroll view.
    const auto fifth = std::find_if(pages.begin(), pages.end(), [&](const WelcomePageView* page) {
        return page->frame().x() == 4 * width;
    });
    ASSERT_NE(fifth, pages.end());
    EXPECT_FALSE((*fifth)->image().isNull());
    EXPECT_EQ((*fifth)->frame().size(), scrollView->frame().size());
    driver::saveScreenshot(window(), "welcome-leaving");

    // Ends the fade and restores finishing at once; only then is the tab bar the root.
    ui::finishRunningAnimations();
    ui::setAnimationsFinishImmediately(true);
    EXPECT_NE(tabBarRoot(window()), nullptr);
}

TEST_F(AppTest, APushMessageReplacesTheOneShownOnTheHomeTabWithoutSwitchingTabs) {
    launch();
    quit();
    launch();
    MainTabBarController* tabBar = tabBarRoot(window());
    ASSERT_NE(tabBar, nullptr);
    // Index 3 is the "我的" tab; the push must land on the home tab's stack without switching away
    // from it.
    tabBar->tabBar()->tapItem(3);
    ASSERT_EQ(tabBar->selectedIndex(), 3);

    kits::PushKit::deliverCustomMessage({{"content", "客服电话 400-800-8820，详情见 http://example.com"}});
    driver::settle();
    EXPECT_EQ(tabBar->selectedIndex(), 3);
    auto stack = driver::navigationStack(tab(tabBar, 0));
    ASSERT_EQ(stack.size(), 2u);
    // QPointer turns null if the screen is deleted, so the check further down can tell whether it
    // was replaced.
    QPointer<PushNotificationViewController> first = dynamic_cast<PushNotificationViewController*>(stack[1]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "Quellary");
    EXPECT_EQ(first->contentTextView()->text(), "客服电话 400-800-8820，详情见 http://example.com");
    EXPECT_TRUE(first->hidesBottomBarWhenPushed());

    // A flood of messages leaves one screen with the newest.
    for (int index = 0; index < 200; ++index) {
        kits::PushKit::deliverCustomMessage({{"content", QStringLiteral("消息 %1").arg(index)}});
    }
    // A message with no content at all; the newest screen shows empty text for it.
    kits::PushKit::deliverCustomMessage({});
    driver::settle();
    stack = driver::navigationStack(tab(tabBar, 0));
    ASSERT_EQ(stack.size(), 2u);
    auto* newest = dynamic_cast<PushNotificationViewController*>(stack[1]);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->contentTextView()->text(), "");
    EXPECT_EQ(newest->titleLabel()->text(), "Quellary");
    // Passes if the first screen was deleted or was reused for the newest message.
    EXPECT_TRUE(first.isNull() || first == newest) << "the replaced screen is gone";

    // Switches to the home tab to read the screen's title.
    tabBar->tabBar()->tapItem(0);
    driver::settle();
    EXPECT_EQ(newest->navigationItem()->title(), "推送界面");
    EXPECT_FALSE(newest->contentTextView()->isEditable());
    driver::saveScreenshot(window(), "push-message");
}

TEST_F(AppTest, TabsCarryTheirItemsAndBarStyles) {
    launch();
    quit();
    launch();
    MainTabBarController* tabBar = tabBarRoot(window());
    ASSERT_NE(tabBar, nullptr);
    EXPECT_FALSE(tabBar->tabBar()->hasShadow());
    EXPECT_FALSE(tabBar->tabBar()->backgroundImage().isNull());
    EXPECT_FALSE(tabBar->tabBar()->selectionIndicatorImage().isNull());
    // Listed by tab index; the tags are not the indices (index 1 carries tag 2), so each is
    // checked as listed.
    const struct {
        const char* title;
        int tag;
        QColor barTint;
    } tabs[] = {{"首页", 0, QColor(255, 128, 0)},
                {"抢货", 2, Qt::white},
                {"发现", 3, QColor(255, 128, 0)},
                {"我的", 4, Qt::white}};
    for (int index = 0; index < 4; ++index) {
        SCOPED_TRACE(tabs[index].title);
        tabBar->tabBar()->tapItem(index);
        driver::settle();
        ui::NavigationController* navigation = tab(tabBar, index);
        ui::TabBarItem* item = navigation->viewControllers().front()->tabBarItem();
        EXPECT_EQ(item->title(), QString::fromUtf8(tabs[index].title));
        EXPECT_EQ(item->tag(), tabs[index].tag);
        EXPECT_FALSE(item->image().isNull());
        EXPECT_EQ(item->titleTextAttributesForState(ui::TabBarItem::State::Normal).foregroundColor,
                  Qt::white);
        // Compared as RGB only, ignoring alpha.
        EXPECT_EQ(navigation->navigationBar()->barTintColor().rgb(), tabs[index].barTint.rgb());
    }
    driver::saveScreenshot(window(), "me-tab");
}

TEST_F(AppTest, MeTabShowsTheLoginButtonUntilTheStoreSaysLoggedIn) {
    launch();
    quit();
    launch();
    MainTabBarController* tabBar = tabBarRoot(window());
    ASSERT_NE(tabBar, nullptr);
    tabBar->tabBar()->tapItem(3);
    driver::settle();
    auto* me = dynamic_cast<MeViewController*>(tab(tabBar, 3)->viewControllers().front().get());
    ASSERT_NE(me, nullptr);
    // Logged out, the header's info button pushes the login screen, which hides the tab bar.
    ASSERT_TRUE(driver::tap(me->meInfoTempView()->infoButton()));
    driver::settle();
    const auto stack = tab(tabBar, 3)->viewControllers();
    ASSERT_EQ(stack.size(), 2U);
    EXPECT_EQ(typeid(*stack.back()), typeid(NewLoginViewController));
    EXPECT_TRUE(tabBar->tabBar()->isHidden());
    // Back to the Me screen without animation.
    tab(tabBar, 3)->popViewController(false);
    driver::settle();

    // Stores a user, then posts the notification the Me screen listens for; it swaps the
    // logged-out header for the signed-in one.
    storeUser("13800138000", "token");
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        MeViewController::kUpdateMeViewNotification);
    driver::settle();
    EXPECT_EQ(me->meInfoTempView()->superview(), nullptr);
    EXPECT_NE(me->meInfoView()->superview(), nullptr);
    EXPECT_EQ(me->meInfoView()->meNameLabel()->text(), "小橙");

    // Signed in, the header's "账户管理" opens the account page, which keeps the tab bar hidden.
    ASSERT_TRUE(driver::tap(me->meInfoView()->meAccountManagementButton()));
    driver::settle();
    ASSERT_EQ(tab(tabBar, 3)->viewControllers().size(), 2U);
    EXPECT_EQ(typeid(*tab(tabBar, 3)->viewControllers().back()), typeid(MyAccountViewController));
    EXPECT_TRUE(tabBar->tabBar()->isHidden());
}

TEST(AppDelegateUtilities, AnswerAsTheScreensExpect) {
    const std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    // shared() points at the delegate just created.
    EXPECT_EQ(AppDelegate::shared(), delegate.get());

    const QString id = delegate->deviceId();
    // Uppercase hex in the 8-4-4-4-12 grouping.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$").match(id).hasMatch());
    EXPECT_EQ(AppDelegateServices::shared().deviceId(), id);
    // A second delegate gives the same id; it is kept in the data folder's "device-id" file,
    // readable and writable by its owner only.
    EXPECT_EQ(AppDelegate::create()->deviceId(), id);
    EXPECT_EQ(QFile::permissions(QDir(foundation::DataFolder::path()).filePath("device-id")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // Covers the empty string, a three-character string with an embedded NUL, and a non-ASCII
    // character.
    const struct {
        QString text;
        const char* md5;
    } digests[] = {{"", "d41d8cd98f00b204e9800998ecf8427e"},
                   {"abc", "900150983cd24fb0d6963f7d28e17f72"},
                   {QString::fromUtf8("a\0b", 3), "0cc175b9c0f1b6a831c399e269772661"},
                   {"中", "aed1dfbc31703955e64806b799b67645"}};
    for (const auto& c : digests) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(delegate->generateMD5(c.text), c.md5);
    }

    const QPixmap image = delegate->createImageWithColor(QColor(10, 20, 30));
    // A 1×1 pixmap in the given color; the half-transparent case shows alpha is kept.
    EXPECT_EQ(image.size(), QSize(1, 1));
    EXPECT_EQ(image.toImage().pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(delegate->createImageWithColor(QColor(0, 0, 0, 128)).toImage().pixelColor(0, 0).alpha(), 128);

    // Of these heights only 480 answers true; 481, just above it, answers false.
    for (const auto& [height, answer] : {std::pair{568, false}, {480, true}, {481, false}}) {
        foundation::Settings::shared().setValue("screen/height", height);
        EXPECT_EQ(delegate->isIPhone4s(), answer) << height;
    }
    // Puts the height back to 568 for later tests.
    foundation::Settings::shared().setValue("screen/height", 568);
}

TEST(AppDelegateUtilities, DeviceIdStaysTheSameWhenItCannotBeSaved) {
    // A folder where the identifier's file belongs: it can be neither read nor written.
    const QString file = QDir(foundation::DataFolder::path()).filePath(QStringLiteral("device-id"));
    // Clears any saved id file so a folder can take its place.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    const std::shared_ptr<AppDelegate> delegate = AppDelegate::create();
    const QString id = delegate->deviceId();
    // With no file to read or write, the delegate still gives a non-empty id, the same on each
    // call and through AppDelegateServices.
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(delegate->deviceId(), id);
    EXPECT_EQ(AppDelegateServices::shared().deviceId(), id);
    // Removes the folder so later tests can save the id file again.
    EXPECT_TRUE(QDir(file).removeRecursively());
}
