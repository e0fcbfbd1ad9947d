/*
 * Tests the view-controller layer. RecordingScreen journals each lifecycle callback into a list
 * that the fixture drains with take(), so tests compare the exact callback order after pushes,
 * pops, removals, tab switches, root swaps, modal presentation and child transitions. SetUp makes
 * animations finish immediately, so animated transitions complete their callbacks before the call
 * returns; one test turns that off and waits for the slide instead. Other tests check frames in
 * the 320 by 568 window, navigation bar styling, bar buttons and the back button's touch area, tab
 * bar items and their delegate, and constraints that outlive a window.
 */
#include "platform/ui/core/animation.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "platform/ui/core/window.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <typeinfo>

namespace ui {
namespace {

// Writes each callback it gets, as "name.callback", to a shared journal.
class RecordingScreen : public ViewController {
public:
    // The title doubles as the back title the next pushed screen shows, which the navigation tests
    // check.
    RecordingScreen(QString name, QStringList* journal)
        : _name(std::move(name))
        , _journal(journal) {
        setTitle(_name);
    }

    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool /*animated*/) override { note("viewWillAppear"); }
    void viewDidAppear(bool /*animated*/) override { note("viewDidAppear"); }
    void viewWillDisappear(bool /*animated*/) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool /*animated*/) override { note("viewDidDisappear"); }

private:
    void note(const char* callback) { _journal->append(_name + "." + callback); }

    QString _name;
    QStringList* _journal;
};

// Restyles the shared navigation bar whenever it appears, as the app's screens do.
class StylingScreen : public ViewController {
public:
    StylingScreen(QColor barTint, QColor tint)
        : _barTint(std::move(barTint))
        , _tint(std::move(tint)) {}

    void viewWillAppear(bool /*animated*/) override {
        // Expects to be inside a navigation controller; it restyles the one bar the whole stack
        // shares.
        NavigationBar* bar = navigationController()->navigationBar();
        bar->setBarTintColor(_barTint);
        bar->setTintColor(_tint);
        bar->setTitleTextAttributes({_tint});
    }

private:
    QColor _barTint;
    QColor _tint;
};

// An empty subclass, so the typeid checks can tell the exact class from TabBarController.
class MainTabs : public TabBarController {};

class ControllersTest : public ::testing::Test {
protected:
    void SetUp() override { setAnimationsFinishImmediately(true); }
    void TearDown() override { setAnimationsFinishImmediately(false); }

    QStringList journal;
    std::shared_ptr<RecordingScreen> screen(const QString& name) {
        return ViewController::create<RecordingScreen>(name, &journal);
    }
    // Returns the journal and leaves it empty, so each check sees only the callbacks since the
    // last take.
    QStringList take() { return std::exchange(journal, {}); }
    // A navigation stack of the screens, the first at its root, shown in the window.
    static std::shared_ptr<NavigationController> showStack(Window& window,
                                                           std::initializer_list<ViewControllerPtr> screens) {
        // Needs at least one screen, since the first is dereferenced as the root; the rest are
        // pushed unanimated after the window shows.
        const auto navigation = ViewController::create<NavigationController>(*screens.begin());
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        for (auto pushed = screens.begin() + 1; pushed != screens.end(); ++pushed) {
            navigation->pushViewController(*pushed, false);
        }
        return navigation;
    }
};

TEST_F(ControllersTest, AppearanceCallbacksFollowThePhonesOrderAcrossPushPopAndTabs) {
    const auto home = screen("home");
    const auto me = screen("me");
    const auto detail = screen("detail");
    const auto deeper = screen("deeper");
    const auto tabs = ViewController::create<MainTabs>();
    tabs->setViewControllers({ViewController::create<NavigationController>(home),
                              ViewController::create<NavigationController>(me)});
    Window window;
    window.setRootViewController(tabs);
    EXPECT_TRUE(take().isEmpty()); // nothing appears before the window shows
    window.makeKeyAndVisible();
    // Only the selected first tab's root loads and appears; the second tab's screen stays unloaded
    // until selected.
    EXPECT_EQ(take(), QStringList({"home.viewDidLoad", "home.viewWillAppear", "home.viewDidAppear"}));

    const auto homeNavigation = home->navigationController();
    homeNavigation->pushViewController(detail, true);
    // The incoming screen loads first, then both "will" callbacks, old before new, then both "did"
    // callbacks in the same order.
    EXPECT_EQ(take(), QStringList({"detail.viewDidLoad", "home.viewWillDisappear", "detail.viewWillAppear",
                                   "home.viewDidDisappear", "detail.viewDidAppear"}));
    homeNavigation->pushViewController(deeper, false);
    take();

    tabs->setSelectedIndex(1);
    // Leaving the first tab makes its stack's top screen, deeper, disappear, not its root.
    EXPECT_EQ(take(), QStringList({"me.viewDidLoad", "deeper.viewWillDisappear", "me.viewWillAppear",
                                   "deeper.viewDidDisappear", "me.viewDidAppear"}));
    tabs->setSelectedIndex(0);
    EXPECT_EQ(take(), QStringList({"me.viewWillDisappear", "deeper.viewWillAppear", "me.viewDidDisappear",
                                   "deeper.viewDidAppear"}));

    homeNavigation->popViewController(true);
    EXPECT_EQ(take(), QStringList({"deeper.viewWillDisappear", "detail.viewWillAppear",
                                   "deeper.viewDidDisappear", "detail.viewDidAppear"}));
    homeNavigation->pushViewController(deeper, true);
    take();
    const auto popped = homeNavigation->popToRootViewController(true);
    EXPECT_EQ(popped.size(), 2u);
    // popToRoot gives only the top and root callbacks; detail, between them, gets none.
    EXPECT_EQ(take(), QStringList({"deeper.viewWillDisappear", "home.viewWillAppear",
                                   "deeper.viewDidDisappear", "home.viewDidAppear"}));
    // A popped screen that something still holds keeps its view, off the window.
    EXPECT_TRUE(deeper->isViewLoaded());
    EXPECT_EQ(deeper->view()->superview(), nullptr);
    EXPECT_EQ(deeper->navigationController(), nullptr);
}

TEST_F(ControllersTest, APushAnimatedInRealTimeEndsItsCallbacksWhenTheSlideEnds) {
    setAnimationsFinishImmediately(false);
    const auto home = screen("home");
    const auto detail = screen("detail");
    Window window;
    window.setRootViewController(ViewController::create<NavigationController>(home));
    window.makeKeyAndVisible();
    take();
    home->navigationController()->pushViewController(detail, true);
    // With real-time animation, loading and the "will" callbacks happen before the push returns.
    EXPECT_EQ(take(), QStringList({"detail.viewDidLoad", "home.viewWillDisappear", "detail.viewWillAppear"}));
    // Polls, processing events, until the slide ends and both "did" callbacks arrive.
    QTRY_COMPARE(journal.size(), 2);
    EXPECT_EQ(take(), QStringList({"home.viewDidDisappear", "detail.viewDidAppear"}));
    EXPECT_EQ(detail->view()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(home->view()->superview(), nullptr);
}

TEST_F(ControllersTest, PopToAGivenScreenAndTheBackButtonsTitle) {
    const auto login = screen("我要登陆");
    const auto step1 = screen("注册");
    const auto step2 = screen("设置密码");
    const auto navigation = ViewController::create<NavigationController>(login);
    Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    navigation->pushViewController(step1, false);
    // By default the back button shows the previous screen's title.
    EXPECT_EQ(navigation->navigationBar()->backTitle(), QString("我要登陆"));
    step1->navigationItem()->setBackBarButtonItem(BarButtonItem::withTitle(""));
    navigation->pushViewController(step2, false);
    // A back item set on step1 overrides its title for screens pushed above it, here with an empty
    // title.
    EXPECT_EQ(navigation->navigationBar()->backTitle(), QString(""));
    EXPECT_EQ(navigation->navigationBar()->title(), QString("设置密码"));
    ASSERT_NE(navigation->navigationBar()->backButtonView(), nullptr);

    take();
    const auto popped = navigation->popToViewController(login.get(), true);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(navigation->topViewController(), login.get());
    // At the root there is no back button, so the back title is absent rather than empty.
    EXPECT_EQ(navigation->navigationBar()->backTitle(), std::nullopt);
    EXPECT_EQ(take(), QStringList({"设置密码.viewWillDisappear", "我要登陆.viewWillAppear",
                                   "设置密码.viewDidDisappear", "我要登陆.viewDidAppear"}));
    // Popping to the screen already on top pops nothing, and popping the root returns null.
    EXPECT_TRUE(navigation->popToViewController(login.get(), true).empty());
    EXPECT_EQ(navigation->popViewController(true), nullptr);
}

TEST_F(ControllersTest, AScreenTakenOutBelowTheTopLeavesTheTopShownAndTheTopOneIsPopped) {
    const auto home = screen("home");
    const auto editor = screen("editor");
    const auto detail = screen("detail");
    Window window;
    const auto navigation = showStack(window, {home, editor, detail});
    take();

    // Removing a screen below the top sends no callbacks and leaves the top shown; the back title
    // now comes from home.
    navigation->removeViewController(editor.get(), true);
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ViewControllerPtr>{home, detail}));
    EXPECT_EQ(editor->parentViewController(), nullptr);
    EXPECT_TRUE(take().isEmpty()) << "the top screen stays where it is";
    EXPECT_TRUE(detail->view()->isVisible());
    EXPECT_EQ(navigation->navigationBar()->backTitle(), QString("home"));

    // Removing the top screen acts as a pop, with its four callbacks.
    navigation->removeViewController(detail.get(), true);
    EXPECT_EQ(navigation->topViewController(), home.get());
    EXPECT_EQ(take(), QStringList({"detail.viewWillDisappear", "home.viewWillAppear",
                                   "detail.viewDidDisappear", "home.viewDidAppear"}));
    navigation->removeViewController(home.get(), true);
    EXPECT_EQ(navigation->topViewController(), home.get()) << "the last screen stays";
}

// A window that goes drops its hierarchy's layout at once, but the screens it showed live on with
// their constraints whole: shown in the next window, they lay out as before.
TEST_F(ControllersTest, AScreenOutlivesItsWindowWithItsConstraintsWhole) {
    const auto page = ViewController::create<ViewController>();
    auto* card = new View();
    auto* inner = new View();
    page->view()->addSubview(card);
    card->addSubview(inner);
    // The card is centred in the page at 200 by 100; inner fills it, inset 10 on each side.
    makeConstraints(card, [&](auto& make) {
        make.center.equalTo(page->view());
        make.width.equalTo(200.0);
        make.height.equalTo(100.0);
    });
    makeConstraints(inner, [&](auto& make) { make.edges.equalTo(card).inset(10); });
    auto frames = [&] { return QList<QRectF>{page->view()->frame(), card->frame(), inner->frame()}; };
    QList<QRectF> first;
    {
        Window window;
        window.setRootViewController(page);
        window.makeKeyAndVisible();
        window.layoutIfNeeded();
        // The inner scope destroys the window while page, card and inner live on through page.
        first = frames();
    }
    EXPECT_EQ(first[1].size(), QSizeF(200, 100));
    Window next;
    next.setRootViewController(page);
    next.makeKeyAndVisible();
    next.layoutIfNeeded();
    EXPECT_EQ(frames(), first);
}

// The back button takes the touches over the bar's left corner, at least a finger's width and the
// bar's height, not only where its arrow is drawn.
TEST_F(ControllersTest, TheBackButtonPopsWhenTappedAnywhereInTheBarsLeftCorner) {
    // Each point lies within 44 by 44 points from the bar's top left corner; a fresh stack per
    // point gives every tap a back button to hit.
    const QPoint inTheBar[] = {{1, 1}, {14, 22}, {30, 5}, {43, 43}, {2, 40}};
    for (const QPoint& point : inTheBar) {
        SCOPED_TRACE(testing::Message() << point.x() << ", " << point.y());
        const auto root = screen("root");
        const auto pushed = screen("pushed");
        Window window;
        const auto navigation = showStack(window, {root, pushed});
        window.layoutIfNeeded();
        ASSERT_NE(navigation->navigationBar()->backButtonView(), nullptr);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                          navigation->navigationBar()->mapTo(&window, point));
        EXPECT_EQ(navigation->topViewController(), root.get());
    }
}

TEST_F(ControllersTest, BarStylingSetInViewWillAppearSticks) {
    const QColor orange = QColor::fromRgbF(1, 0.5, 0);
    const auto first = ViewController::create<StylingScreen>(orange, Qt::white);
    const auto second = ViewController::create<StylingScreen>(Qt::white, orange);
    const auto plain = ViewController::create<ViewController>();
    const auto navigation = ViewController::create<NavigationController>(first);
    Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    NavigationBar* bar = navigation->navigationBar();
    const auto expectStyle = [&](const QColor& barTint, const QColor& tint) {
        EXPECT_EQ(bar->barTintColor(), barTint);
        // The backdrop behind the status bar follows the bar tint.
        EXPECT_EQ(bar->statusBackdrop()->backgroundColor(), barTint);
        EXPECT_EQ(bar->tintColor(), tint);
        EXPECT_EQ(bar->titleTextAttributes().foregroundColor, tint);
    };
    expectStyle(orange, Qt::white);
    navigation->pushViewController(second, true);
    expectStyle(Qt::white, orange);
    navigation->pushViewController(plain, true); // a screen that styles nothing keeps the last styling
    expectStyle(Qt::white, orange);
    navigation->popToRootViewController(true);
    expectStyle(orange, Qt::white);

    window.layoutIfNeeded();
    const QImage shot = window.grab().toImage();
    // The orange bar shows at y 30, and at y 10 behind the status bar, after popping back to the
    // root's styling.
    EXPECT_EQ(shot.pixelColor(300, 30), QColor(255, 128, 0)); // the bar
    EXPECT_EQ(shot.pixelColor(300, 10), QColor(255, 128, 0)); // behind the status bar
}

TEST_F(ControllersTest, HidesBottomBarWhenPushedHidesTheTabBarForThatScreenAndAbove) {
    const auto home = screen("home");
    const auto login = screen("login");
    const auto register1 = screen("register");
    const auto tabs = ViewController::create<TabBarController>();
    tabs->setViewControllers({ViewController::create<NavigationController>(home)});
    Window window;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    NavigationController* navigation = home->navigationController();
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    // 568 - 49 = 519 puts the 49-point tab bar at the window's bottom, and the root's bottom guide
    // is its height.
    EXPECT_EQ(tabs->tabBar()->frame(), QRectF(0, 519, 320, 49));
    EXPECT_EQ(home->bottomLayoutGuide()->length(), 49);

    login->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(login, true);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(login->bottomLayoutGuide()->length(), 0);
    navigation->pushViewController(register1, true);
    // The tab bar stays hidden for screens pushed above the one that hid it, and shows again once
    // back at the root.
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    navigation->popToRootViewController(true);
    EXPECT_FALSE(tabs->tabBar()->isHidden());

    home->setEdgesForExtendedLayout(RectEdgeNone);
    navigation->setNavigationBarHidden(false);
    // Without extended edges the view starts below the 64-point bars and ends above the tab bar:
    // 568 - 64 - 49 = 455 tall.
    EXPECT_EQ(home->view()->frame(), QRectF(0, 64, 320, 568 - 64 - 49));
}

TEST_F(ControllersTest, TabBarItemsTapsAndTheDelegate) {
    struct Delegate : TabBarControllerDelegate {
        bool allow = true;
        int selections = 0;
        bool tabBarControllerShouldSelectViewController(TabBarController*, ViewController*) override {
            return allow;
        }
        void tabBarControllerDidSelectViewController(TabBarController*, ViewController*) override {
            ++selections;
        }
    };
    const auto first = screen("first");
    const auto second = screen("second");
    QPixmap image(30, 30);
    image.fill(Qt::red);
    second->setTabBarItem(TabBarItem("发现", image, 3));
    second->tabBarItem()->setTitleTextAttributesForState({Qt::white}, TabBarItem::State::Normal);
    first->setTabBarItem(TabBarItem("首页", image, 0));
    const auto tabs = ViewController::create<TabBarController>();
    tabs->setViewControllers({ViewController::create<NavigationController>(first), second});
    const auto delegate = std::make_shared<Delegate>();
    tabs->setDelegate(delegate);
    tabs->tabBar()->setShadowImage({});
    Window window;
    window.setRootViewController(tabs);
    window.makeKeyAndVisible();
    TabBar* bar = tabs->tabBar();

    delegate->allow = false;
    // With the delegate refusing, the tap leaves the first tab selected and the did-select
    // callback does not run.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->slotRect(1).center().toPoint());
    EXPECT_EQ(tabs->selectedIndex(), 0);
    delegate->allow = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->slotRect(1).center().toPoint());
    EXPECT_EQ(tabs->selectedViewController(), second.get());
    EXPECT_EQ(delegate->selections, 1);
    EXPECT_EQ(second->tabBarItem()->tag(), 3);
    ASSERT_EQ(bar->items().size(), 2u);
    // A tab holding a navigation stack shows its root screen's item, and renaming that item
    // updates the bar.
    EXPECT_EQ(bar->items()[0].title(), QString("首页")); // the stack's root screen's item
    first->tabBarItem()->setTitle("购物");
    EXPECT_EQ(bar->items()[0].title(), QString("购物"));
    EXPECT_FALSE(bar->hasShadow());

    window.layoutIfNeeded();
    const QImage shot = window.grab().toImage();
    // Second of two slots across 320 points centres at x 240; 15 points into the bar lands inside
    // the red 30 by 30 image.
    EXPECT_EQ(shot.pixelColor(240, 519 + 15), QColor(Qt::red)); // the image in its own colours
}

TEST_F(ControllersTest, RootSwapModalPresentationAndExactClassTests) {
    const auto welcome = screen("welcome");
    Window window;
    window.setRootViewController(welcome);
    window.makeKeyAndVisible();
    EXPECT_EQ(Application::sharedApplication().keyWindow(), &window);
    // A root screen with no bars still has the status bar height as its top guide.
    EXPECT_EQ(welcome->topLayoutGuide()->length(), Window::kStatusBarHeight);

    const auto tabs = ViewController::create<MainTabs>();
    tabs->setViewControllers({ViewController::create<NavigationController>(screen("home"))});
    take();
    window.setRootViewController(tabs);
    // Swapping the root gives a transition-like order: the old root's "will" callback, then the
    // new stack's load and appearance, then the "did" callbacks.
    EXPECT_EQ(take(), QStringList({"welcome.viewWillDisappear", "home.viewDidLoad", "home.viewWillAppear",
                                   "welcome.viewDidDisappear", "home.viewDidAppear"}));
    EXPECT_EQ(welcome->view()->superview(), nullptr);
    EXPECT_TRUE(typeid(*window.rootViewController()) == typeid(MainTabs));
    EXPECT_FALSE(typeid(*window.rootViewController()) == typeid(TabBarController));

    const auto picker = screen("picker");
    bool presented = false;
    tabs->presentViewController(picker, true, [&] { presented = true; });
    // With animations finishing immediately, the completion has run before presentViewController
    // returns.
    EXPECT_TRUE(presented);
    EXPECT_EQ(picker->presentingViewController(), tabs.get());
    // The presented view is added to the window directly and covers all 320 by 568.
    EXPECT_EQ(picker->view()->superview(), &window);
    EXPECT_EQ(picker->view()->frame(), QRectF(0, 0, 320, 568));
    EXPECT_EQ(take(), QStringList({"home.viewWillDisappear", "picker.viewDidLoad", "picker.viewWillAppear",
                                   "home.viewDidDisappear", "picker.viewDidAppear"}));
    picker->dismissViewController(true);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_EQ(picker->view()->superview(), nullptr);
    EXPECT_EQ(take(), QStringList({"picker.viewWillDisappear", "home.viewWillAppear",
                                   "picker.viewDidDisappear", "home.viewDidAppear"}));
}

TEST_F(ControllersTest, ChildControllersAppearWithTheirParentAndSwapViews) {
    const auto container = screen("container");
    const auto all = screen("all");
    const auto reviewed = screen("reviewed");
    container->addChildViewController(all);
    container->addChildViewController(reviewed);
    container->view()->addSubview(all->view());
    all->view()->setFrame({0, 40, 320, 400});
    // The child is added, its view placed, then told it moved; it then appears with its parent,
    // each callback parent first.
    all->didMoveToParentViewController(container.get());
    const auto navigation = ViewController::create<NavigationController>(container);
    Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    EXPECT_EQ(all->navigationController(), navigation.get());
    EXPECT_EQ(take(), QStringList({"container.viewDidLoad", "all.viewDidLoad", "container.viewWillAppear",
                                   "all.viewWillAppear", "container.viewDidAppear", "all.viewDidAppear"}));

    bool swapped = false;
    container->transitionFromViewControllerToViewController(
        all.get(), reviewed.get(), 0.2, AnimationOptionNone, {}, [&](bool finished) { swapped = finished; });
    // With animations finishing immediately, the completion reports finished before the call
    // returns.
    EXPECT_TRUE(swapped);
    EXPECT_EQ(take(), QStringList({"reviewed.viewDidLoad", "all.viewWillDisappear", "reviewed.viewWillAppear",
                                   "all.viewDidDisappear", "reviewed.viewDidAppear"}));
    EXPECT_EQ(reviewed->view()->superview(), container->view());
    // The incoming view takes the outgoing view's frame and place in the container.
    EXPECT_EQ(reviewed->view()->frame(), QRectF(0, 40, 320, 400));
    EXPECT_EQ(all->view()->superview(), nullptr);
}

TEST_F(ControllersTest, AWindowLaysItselfOutAfterAChange) {
    const auto root = screen("root");
    Window window;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    auto* box = new View();
    root->view()->addSubview(box);
    ConstraintPtr top;
    makeConstraints(box, [&](auto& make) {
        top = make.top.equalTo(root->topLayoutGuide()->bottom()).offset(8).constraint();
        make.leading.equalTo(root->view());
        make.size.equalTo(QSizeF(10, 10));
    });
    // The top guide's bottom at 20 plus offset 8 gives y 28; QTRY_COMPARE waits for the layout the
    // window schedules itself.
    QTRY_COMPARE(box->frame(), QRectF(0, 28, 10, 10));
    top->setConstant(30);
    // Changing the constant alone relays out: 20 + 30 = 50.
    QTRY_COMPARE(box->frame(), QRectF(0, 50, 10, 10));
}

TEST_F(ControllersTest, BarButtonItemsSitAtTheBarsEdges) {
    const auto detail = screen("detail");
    auto* star = new View(QRectF(0, 0, 20, 20));
    const QPointer<View> starAlive(star);
    auto* share = new View(QRectF(0, 0, 18, 18));
    detail->navigationItem()->setRightBarButtonItems({BarButtonItem::withCustomView(star),
                                                      BarButtonItem::fixedSpace(12),
                                                      BarButtonItem::withCustomView(share)});
    auto* left = new View(QRectF(0, 0, 60, 30));
    detail->navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(left));
    const auto navigation = ViewController::create<NavigationController>(detail);
    Window window;
    window.setRootViewController(navigation);
    window.makeKeyAndVisible();
    EXPECT_EQ(star->superview(), navigation->navigationBar());
    // Right items run from the right edge with a 16-point margin: the star at 320 - 16 - 20 = 284,
    // centred in the 44-point bar at y 12.
    EXPECT_EQ(star->frame(), QRectF(320 - 16 - 20, 12, 20, 20));
    // Then an 8-point gap, the 12-point fixed space, another 8 and the 18-point view: x 238, y (44
    // - 18) / 2 = 13.
    EXPECT_EQ(share->frame(), QRectF(320 - 16 - 20 - 8 - 12 - 8 - 18, 13, 18, 18));
    // The left item sits 16 from the left edge, centred at y (44 - 30) / 2 = 7.
    EXPECT_EQ(left->frame(), QRectF(16, 7, 60, 30));

    int taps = 0;
    detail->navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle("清空", [&] { ++taps; }));
    // Replacing the right items deletes the old custom views, so the guarded pointer to the star
    // is now null.
    EXPECT_TRUE(starAlive.isNull()); // back with its item, which went
    ASSERT_EQ(navigation->navigationBar()->rightItemViews().size(), 1);
    View* clear = navigation->navigationBar()->rightItemViews().front();
    QTest::mouseClick(clear, Qt::LeftButton, {}, clear->rect().center());
    EXPECT_EQ(taps, 1);
}

} // namespace
} // namespace ui
