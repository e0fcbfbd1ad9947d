/*
 * Keeps a stack of child view controllers and shows the top one's view in a container under a
 * navigation bar and its status backdrop. Push and pop change the child list first, then call
 * transition, which runs appearance callbacks, places the top view, refreshes the bar and the tab
 * bar's visibility, and either finishes at once or slides the two views before finishing.
 * Finishing removes the leaving view from the container, ends the appearance calls and returns
 * focus. _openers maps each pushed controller to the focus place it was opened from, so popping it
 * can put focus back there.
 */
#include "platform/ui/core/navigation_controller.h"

#include "platform/ui/accessibility/navigation_focus.h"
#include "platform/ui/core/animation.h"
#include "platform/ui/core/container_view.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "platform/ui/core/window.h"

#include <algorithm>

namespace ui {

namespace {

// Length of the push and pop slide, passed to animate.
constexpr double kTransitionDuration = 0.35;

} // namespace

// The root controller becomes the first child right away; nothing waits for the view to load.
NavigationController::NavigationController(const ViewControllerPtr& rootViewController)
    : _bar(new NavigationBar()) {
    if (rootViewController) {
        addChildViewController(rootViewController);
        rootViewController->didMoveToParentViewController(this);
    }
}

NavigationController::~NavigationController() {
    // Before loadView gives the bar a parent widget, the controller deletes it itself.
    if (_bar && !_bar->parentWidget()) {
        delete _bar.data();
    }
}

ViewController* NavigationController::topViewController() const {
    return childViewControllers().empty() ? nullptr : childViewControllers().back().get();
}

NavigationBar* NavigationController::navigationBar() {
    return _bar;
}

// The top controller alone, or nothing on an empty stack.
std::vector<ViewController*> NavigationController::appearanceChildren() const {
    ViewController* top = topViewController();
    return top ? std::vector<ViewController*>{top} : std::vector<ViewController*>{};
}

void NavigationController::loadView() {
    auto* container = new ContainerView(Screen::mainScreen().bounds(), [this] { placeTopView(); });
    setView(container);
    // The backdrop goes in before the bar; placeTopView inserts screens below the backdrop, so
    // both stay above every screen.
    container->addSubview(_bar->statusBackdrop());
    container->addSubview(_bar);
    _bar->setHidden(_navigationBarHidden);
    _bar->statusBackdrop()->setHidden(_navigationBarHidden);
    placeTopView();
    refreshBar();
}

void NavigationController::pushViewController(const ViewControllerPtr& controller, bool animated) {
    // Null controllers and ones already on this stack are ignored, so a second push of the same
    // controller does nothing.
    if (!controller || controller->parentViewController() == this) {
        return;
    }
    const ViewControllerPtr leaving =
        childViewControllers().empty() ? nullptr : childViewControllers().back();
    // Focus is taken out of the current screen, and where it was is kept under the pushed
    // controller for when that one is popped.
    QWidget* opener = isViewLoaded() ? takeFocusWithin(view()) : nullptr;
    if (isViewLoaded()) {
        _openers.insert(controller.get(), FocusPlace(opener));
    }
    addChildViewController(controller);
    transition(leaving, animated);
    if (isViewLoaded() && controller->isViewLoaded()) {
        focusComingScreen(controller->view(), view(), opener != nullptr);
    }
    // didMoveToParentViewController comes last, after the transition and focus move.
    controller->didMoveToParentViewController(this);
}

ViewControllerPtr NavigationController::popViewController(bool animated) {
    const auto& stack = childViewControllers();
    // The root is never popped; the answer is the controller that was on top.
    if (stack.size() < 2) {
        return nullptr;
    }
    const std::vector<ViewControllerPtr> popped =
        popToViewController(stack[stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<ViewControllerPtr> NavigationController::popToRootViewController(bool animated) {
    if (childViewControllers().empty()) {
        return {};
    }
    return popToViewController(childViewControllers().front().get(), animated);
}

std::vector<ViewControllerPtr> NavigationController::popToViewController(ViewController* controller,
                                                                         bool animated) {
    const auto& stack = childViewControllers();
    const auto target =
        std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
    // An unknown target, or one already on top, pops nothing.
    if (target == stack.end() || target + 1 == stack.end()) {
        return {};
    }
    const std::vector<ViewControllerPtr> popped(target + 1, stack.end());
    // The lowest popped screen was opened from the target's screen, so its stored place is where
    // focus returns.
    const FocusPlace opener = _openers.value(popped.front().get());
    takeFocusWithin(view());
    // Every popped controller is told it is leaving before any is removed.
    for (const ViewControllerPtr& leaving : popped) {
        leaving->willMoveToParentViewController(nullptr);
        _openers.remove(leaving.get());
    }
    for (const ViewControllerPtr& leaving : popped) {
        leaving->removeFromParentViewController();
    }
    // popped.back() is the old top; it is no longer a child, which transition reads as a pop.
    transition(popped.back(), animated, opener);
    return popped;
}

void NavigationController::removeViewController(ViewController* controller, bool animated) {
    const auto& stack = childViewControllers();
    const auto found =
        std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == controller; });
    // A controller that is alone on the stack is never removed.
    if (found == stack.end() || stack.size() < 2) {
        return;
    }
    // Removing the top is an ordinary pop, animated as asked; a controller lower down goes without
    // any transition.
    if (found + 1 == stack.end()) {
        popViewController(animated);
        return;
    }
    const ViewControllerPtr leaving = *found;
    leaving->willMoveToParentViewController(nullptr);
    // The screen above it was opened from it: it goes back to what opened this one.
    _openers.insert((found + 1)->get(), _openers.take(leaving.get()));
    leaving->removeFromParentViewController();
    if (isViewLoaded() && leaving->isViewLoaded() && leaving->view()->superview() == view()) {
        leaving->view()->removeFromSuperview();
    }
    placeTopView();
    refreshBar();
    if (TabBarController* tabs = tabBarController()) {
        tabs->updateTabBarVisibility();
    }
}

void NavigationController::transition(const ViewControllerPtr& leaving, bool animated,
                                      const std::optional<FocusPlace>& opener) {
    ViewController* coming = topViewController();
    // Without a loaded view nothing is placed or animated; loadView places the top screen later.
    if (!isViewLoaded()) {
        return;
    }
    // Appearance callbacks run only while this controller is showing, and end in finish.
    const bool showing = isShowing();
    if (coming) {
        coming->loadViewIfNeeded();
    }
    if (showing) {
        if (leaving) {
            leaving->beginAppearanceTransition(false, animated);
        }
        if (coming) {
            coming->beginAppearanceTransition(true, animated);
        }
    }
    placeTopView();
    refreshBar();
    if (TabBarController* tabs = tabBarController()) {
        tabs->updateTabBarVisibility();
    }
    // The coming controller is held weakly; the leaving one is held by the captured shared pointer
    // until finish runs.
    const std::weak_ptr<ViewController> weakComing =
        coming ? coming->weak_from_this() : std::weak_ptr<ViewController>();
    const auto finish = [this, leaving, weakComing, showing, opener, alive = weak_from_this()](bool) {
        // The controller may be destroyed while the slide runs.
        if (alive.expired()) {
            return;
        }
        // The leaving view stays if its controller is the top again, and is only removed while it
        // is still in this container.
        if (leaving && leaving.get() != topViewController() && leaving->isViewLoaded() &&
            leaving->view()->superview() == view()) {
            leaving->view()->removeFromSuperview();
        }
        if (showing) {
            if (leaving) {
                leaving->endAppearanceTransition();
            }
            if (const ViewControllerPtr shown = weakComing.lock()) {
                shown->endAppearanceTransition();
            }
        }
        if (opener) {
            focusOpenerAgain(*opener, view());
        }
    };
    // Without a running animation and both views, the change happens at once.
    if (!animated || !showing || !coming || !leaving || !leaving->isViewLoaded()) {
        finish(true);
        return;
    }
    // The coming screen slides in from the side it lies on: the right for a push, the left for a pop.
    const bool push = leaving->parentViewController() == this;
    // A pushed-over controller is still a child here; a popped one was removed before transition
    // was called.
    const double width = view()->bounds().width();
    View* comingView = coming->view();
    View* leavingView = leaving->view();
    const QRectF comingFrame = comingView->frame();
    const QRectF leavingFrame = leavingView->frame();
    if (!push) {
        // placeTopView put the coming view just below the backdrop, over the leaving one; on a pop
        // it goes under, so the leaving view slides off above it.
        view()->insertSubviewBelowSubview(comingView, leavingView);
    }
    // Example, width 320: a push starts the coming view at +320 and moves the leaving one to about
    // −106.7; a pop starts the coming view at about −106.7 and moves the leaving one to +320.
    comingView->setFrame(comingFrame.translated(push ? width : -width / 3, 0));
    animate(
        kTransitionDuration,
        [&] {
            comingView->setFrame(comingFrame);
            leavingView->setFrame(leavingFrame.translated(push ? -width / 3 : width, 0));
        },
        [finish, leavingView = QPointer<View>(leavingView), leavingFrame](bool finished) {
            // The leaving view gets its frame back for the next time it shows, unless it was
            // deleted meanwhile.
            if (leavingView) {
                leavingView->setFrame(leavingFrame);
            }
            finish(finished);
        });
}

// The top screen's view: under the bars it reaches (all of them by default), with layout guides at the
// bars' inner edges.
void NavigationController::placeTopView() {
    ViewController* top = topViewController();
    if (!isViewLoaded()) {
        return;
    }
    View* container = view();
    const QRectF bounds = container->bounds();
    // Both bar frames follow the container's width even with an empty stack.
    _bar->setFrame({0, Window::kStatusBarHeight, bounds.width(), NavigationBar::kHeight});
    _bar->statusBackdrop()->setFrame({0, 0, bounds.width(), Window::kStatusBarHeight});
    if (!top) {
        return;
    }
    const bool barShown = !_navigationBarHidden;
    const TabBarController* tabs = tabBarController();
    // The tab bar hides when any controller on the stack asks, not just the top one.
    const bool tabBarShown = tabs && !wantsBottomBarHidden();
    const int edges = top->edgesForExtendedLayout();
    const double barBottom = Window::kStatusBarHeight + NavigationBar::kHeight;
    // A screen that extends under the top bars starts at 0; otherwise it starts below the
    // navigation bar, unless that bar is hidden.
    const double viewTop = barShown && !(edges & RectEdgeTop) ? barBottom : 0;
    const double bottomInset = tabBarShown && !(edges & RectEdgeBottom) ? TabBarController::kTabBarHeight : 0;
    View* child = top->view();
    if (child->superview() != container) {
        // Below the backdrop, so the bar and backdrop cover the screen's top.
        container->insertSubviewBelowSubview(child, _bar->statusBackdrop());
    }
    child->setFrame({0, viewTop, bounds.width(), bounds.height() - viewTop - bottomInset});
    // The top guide marks where the bars end: the status bar's height when the bar is hidden, 0
    // when the view already starts below the bar, the full bar bottom when the view reaches under
    // it. The bottom guide covers the tab bar only when the view reaches under it.
    const double topGuide = !barShown ? Window::kStatusBarHeight : (viewTop > 0 ? 0 : barBottom);
    const double bottomGuide = tabBarShown && bottomInset == 0 ? TabBarController::kTabBarHeight : 0;
    top->setLayoutGuideLengths(topGuide, bottomGuide);
}

void NavigationController::refreshBar() {
    if (!isViewLoaded()) {
        return;
    }
    const auto& stack = childViewControllers();
    std::optional<QString> backTitle;
    // The back title comes from the screen below: its back bar item's title if it has one, else
    // its own title.
    if (stack.size() > 1) {
        NavigationItem* below = stack[stack.size() - 2]->navigationItem();
        const BarButtonItemPtr back = below->backBarButtonItem();
        backTitle = back ? back->title() : below->title();
    }
    const std::weak_ptr<ViewController> weak = weak_from_this();
    // The back action holds the controller weakly, so the bar does not keep it alive; it pops
    // animated.
    _bar->showItem(stack.empty() ? nullptr : stack.back()->navigationItem(), backTitle, [weak] {
        if (const auto self = std::static_pointer_cast<NavigationController>(weak.lock())) {
            self->popViewController(true);
        }
    });
}

void NavigationController::setNavigationBarHidden(bool hidden, bool /*animated*/) {
    _navigationBarHidden = hidden;
    // The bar and its backdrop hide together, and the top view is placed again to reach the freed
    // space or leave it.
    _bar->setHidden(hidden);
    _bar->statusBackdrop()->setHidden(hidden);
    placeTopView();
}

bool NavigationController::wantsBottomBarHidden() const {
    const auto& stack = childViewControllers();
    return std::any_of(stack.begin(), stack.end(),
                       [](const auto& c) { return c->hidesBottomBarWhenPushed(); });
}

// The bar is refreshed before the base class handles the change.
void NavigationController::navigationItemChanged() {
    refreshBar();
    ViewController::navigationItemChanged();
}

} // namespace ui
