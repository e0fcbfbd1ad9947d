/*
 * Gives a controller a lazily loaded root view, links parent and child controllers, presents one
 * modal controller at a time through the key window, and drives the appearance callbacks. view()
 * loads on first access through loadView and then viewDidLoad, and setView points the view back at
 * its controller. Appearance moves from Appearing to Appeared or from Disappearing to Disappeared:
 * beginAppearanceTransition starts a move and endAppearanceTransition finishes it, and both
 * recurse into the children whose views lie inside this view. Children are held by shared pointer
 * in _children, and each child keeps a raw _parent pointer back to its container.
 */
#include "platform/ui/core/view_controller.h"

#include "platform/ui/core/animation.h"
#include "platform/ui/core/application.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/tab_bar_controller.h"
#include "platform/ui/core/window.h"

#include <algorithm>

namespace ui {

ViewController::ViewController() {
    // Both items report to navigationItemChanged, which passes the change up the parent chain so a
    // containing controller hears of it.
    _navigationItem._onChange = [this] { navigationItemChanged(); };
    _tabBarItem._onChange = [this] { navigationItemChanged(); };
}

ViewController::~ViewController() {
    // Others may still hold a child's shared pointer, so the child can outlive this controller;
    // clearing _parent stops it from reaching a deleted parent.
    for (const ViewControllerPtr& child : _children) {
        child->_parent = nullptr;
    }
    // The view goes first: its constraints may refer to the layout guides.
    delete _view;
}

View* ViewController::view() {
    if (!_view) {
        // An override of loadView may set no view; a screen-sized view then takes its place, so
        // viewDidLoad always sees a view.
        loadView();
        if (!_view) {
            setView(new View(Screen::mainScreen().bounds()));
        }
        viewDidLoad();
    }
    return _view;
}

void ViewController::loadViewIfNeeded() {
    if (!_view) {
        static_cast<void>(view());
    }
}

void ViewController::setView(View* view) {
    if (_view == view) {
        return;
    }
    // A view still in a hierarchy is owned by its superview, so only an old view without a
    // superview is deleted here.
    if (_view) {
        _view->_viewController = nullptr;
        if (!_view->superview()) {
            delete _view;
        }
    }
    _view = view;
    if (view) {
        view->_viewController = this;
    }
}

void ViewController::loadView() {
    setView(new View(Screen::mainScreen().bounds()));
}

void ViewController::updateViewConstraints() {
    view()->updateConstraints();
}

void ViewController::setTitle(const QString& title) {
    _title = title;
    _navigationItem.setTitle(title);
}

void ViewController::setTabBarItem(const TabBarItem& item) {
    // Assigning a whole TabBarItem would replace the _onChange hook with the incoming item's, so
    // the hook is saved and put back.
    const std::function<void()> onChange = _tabBarItem._onChange;
    _tabBarItem = item;
    _tabBarItem._onChange = onChange;
    navigationItemChanged();
}

void ViewController::navigationItemChanged() {
    if (_parent) {
        _parent->navigationItemChanged();
    }
}

LayoutGuide* ViewController::topLayoutGuide() {
    if (!_topLayoutGuide) {
        // Asking for the guide loads the view, and the guide starts at the length stored by
        // setLayoutGuideLengths, so lengths set earlier still apply.
        _topLayoutGuide = std::make_unique<LayoutGuide>(view(), LayoutGuide::Edge::Top);
        _topLayoutGuide->setLength(_topGuideLength);
    }
    return _topLayoutGuide.get();
}

LayoutGuide* ViewController::bottomLayoutGuide() {
    if (!_bottomLayoutGuide) {
        _bottomLayoutGuide = std::make_unique<LayoutGuide>(view(), LayoutGuide::Edge::Bottom);
        _bottomLayoutGuide->setLength(_bottomGuideLength);
    }
    return _bottomLayoutGuide.get();
}

void ViewController::setLayoutGuideLengths(double top, double bottom) {
    _topGuideLength = top;
    _bottomGuideLength = bottom;
    // Lengths are stored even when no guide exists yet; only guides that already exist are updated
    // now.
    if (_topLayoutGuide) {
        _topLayoutGuide->setLength(top);
    }
    if (_bottomLayoutGuide) {
        _bottomLayoutGuide->setLength(bottom);
    }
}

// Containment ------------------------------------------------------------------------------------------

void ViewController::addChildViewController(const ViewControllerPtr& child) {
    // Adding a controller that is already a child does nothing; a controller taken from another
    // parent first gets didMoveToParentViewController(nullptr) there, then
    // willMoveToParentViewController(this).
    if (!child || child->_parent == this) {
        return;
    }
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    _children.push_back(child);
    child->_parent = this;
}

void ViewController::removeFromParentViewController() {
    if (!_parent) {
        return;
    }
    // The local strong reference keeps this controller alive while the parent's entry, possibly
    // its last owner, is erased; shared_from_this requires that a shared_ptr already owns it.
    const ViewControllerPtr keep = shared_from_this();
    std::vector<ViewControllerPtr>& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    _parent = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewControllerToViewController(ViewController* from, ViewController* to,
                                                                  double duration, unsigned options,
                                                                  const std::function<void()>& animations,
                                                                  std::function<void(bool)> completion) {
    // Both controllers must be children, and from's view must sit in a container; otherwise
    // nothing happens and completion is never called.
    if (!from || !to || from->_parent != this || to->_parent != this || !from->isViewLoaded() ||
        !from->view()->superview()) {
        return;
    }
    View* container = from->view()->superview();
    const bool showing = isShowing();
    to->loadViewIfNeeded();
    // Appearance callbacks run only while this controller is itself showing; "animated" means
    // duration > 0.
    if (showing) {
        from->beginAppearanceTransition(false, duration > 0);
        to->beginAppearanceTransition(true, duration > 0);
    }
    // to takes from's frame and is stacked directly above from before from leaves, so the swap
    // happens in place in the container.
    to->view()->setFrame(from->view()->frame());
    container->insertSubviewAboveSubview(to->view(), from->view());
    from->view()->removeFromSuperview();
    // Weak pointers keep the animation from holding the controllers alive; if either is gone when
    // it ends, the end callbacks are skipped but completion still runs.
    const std::weak_ptr<ViewController> weakFrom = from->weak_from_this();
    const std::weak_ptr<ViewController> weakTo = to->weak_from_this();
    animate(duration, 0, options, animations,
            [weakFrom, weakTo, showing, completion = std::move(completion)](bool finished) {
                const ViewControllerPtr leaving = weakFrom.lock();
                const ViewControllerPtr coming = weakTo.lock();
                if (showing && leaving && coming) {
                    leaving->endAppearanceTransition();
                    coming->endAppearanceTransition();
                }
                if (completion) {
                    completion(finished);
                }
            });
}

NavigationController* ViewController::navigationController() const {
    // Walks up the parents and returns the nearest enclosing navigation controller, or nullptr.
    for (ViewController* controller = _parent; controller; controller = controller->_parent) {
        if (auto* navigation = dynamic_cast<NavigationController*>(controller)) {
            return navigation;
        }
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (ViewController* controller = _parent; controller; controller = controller->_parent) {
        if (auto* tabs = dynamic_cast<TabBarController*>(controller)) {
            return tabs;
        }
    }
    return nullptr;
}

// Modal presentation -----------------------------------------------------------------------------------

void ViewController::presentViewController(const ViewControllerPtr& controller, bool animated,
                                           std::function<void()> completion) {
    // A null controller, an existing presentation or no key window makes this a no-op, and
    // completion is not called.
    Window* window = Application::sharedApplication().keyWindow();
    if (!controller || _presented || !window) {
        return;
    }
    _presented = controller;
    controller->_presenting = this;
    // The window's root controller counts as the covered one, whoever presents. Both transitions
    // begin and end within this call, so animated reaches only the callbacks.
    ViewController* covered = window->rootViewController().get();
    if (covered) {
        covered->beginAppearanceTransition(false, animated);
    }
    window->showControllerView(controller.get());
    controller->beginAppearanceTransition(true, animated);
    if (covered) {
        covered->endAppearanceTransition();
    }
    controller->endAppearanceTransition();
    if (completion) {
        completion();
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    // On a presented controller, which presents nothing itself, the request goes to its presenter,
    // which dismisses it.
    if (!_presented) {
        if (_presenting) {
            _presenting->dismissViewController(animated, std::move(completion));
        }
        return;
    }
    // Moving it out empties _presented before any callback runs, and the local keeps the
    // controller alive to the end of the call.
    const ViewControllerPtr presented = std::move(_presented);
    presented->_presenting = nullptr;
    Window* window = Application::sharedApplication().keyWindow();
    ViewController* uncovered = window ? window->rootViewController().get() : nullptr;
    presented->beginAppearanceTransition(false, animated);
    if (uncovered) {
        uncovered->beginAppearanceTransition(true, animated);
    }
    presented->view()->removeFromSuperview();
    presented->endAppearanceTransition();
    if (uncovered) {
        uncovered->endAppearanceTransition();
    }
    if (completion) {
        completion();
    }
}

// Appearance -------------------------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // A begin in the direction the controller is already going or already in is ignored, for
    // example appearing while Appearing or Appeared.
    if (appearing == isShowing()) {
        return;
    }
    _appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    _appearanceAnimated = animated;
    if (appearing) {
        loadViewIfNeeded();
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    // Children begin after this controller's will-callback, so a parent's viewWillAppear runs
    // before its children's.
    for (ViewController* child : appearanceChildren()) {
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition() {
    // With no transition in progress (Appeared or Disappeared), this returns before reaching the
    // children.
    if (_appearance == Appearance::Appearing) {
        _appearance = Appearance::Appeared;
        // window() gives the top-level widget, and qobject_cast gives nullptr when that widget is
        // not a Window; in that case no window is recorded.
        if (auto* window = _view ? qobject_cast<Window*>(_view->window()) : nullptr) {
            _window = window;
            _appearedInWindow = true;
        }
        viewDidAppear(_appearanceAnimated);
    } else if (_appearance == Appearance::Disappearing) {
        _appearance = Appearance::Disappeared;
        viewDidDisappear(_appearanceAnimated);
    } else {
        return;
    }
    for (ViewController* child : appearanceChildren()) {
        child->endAppearanceTransition();
    }
}

std::vector<ViewController*> ViewController::appearanceChildren() const {
    std::vector<ViewController*> shown;
    for (const ViewControllerPtr& child : _children) {
        // A child whose view was never placed inside this view gets no appearance callbacks from
        // this controller.
        if (_view && child->isViewLoaded() && child->_view->isDescendantOfView(_view)) {
            shown.push_back(child.get());
        }
    }
    return shown;
}

bool ViewController::isShowing() const {
    return _appearance == Appearance::Appearing || _appearance == Appearance::Appeared;
}

} // namespace ui
