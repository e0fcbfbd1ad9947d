/*
 * Keeps a list of child screens, one of them selected, and a tab bar that it owns until its view
 * adopts it. Taps from the bar go through handleTap, where the delegate may refuse, to
 * setSelectedIndex. When shown, setSelectedIndex brackets the switch in appearance callbacks, and
 * placeSelectedView puts the selected view under the bar. updateTabBarVisibility hides the bar for
 * screens that ask and re-places the views, including a navigation stack's top view. refreshItems
 * rebuilds the bar's item copies from the children.
 */
#include "platform/ui/core/tab_bar_controller.h"

#include "platform/ui/core/container_view.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/window.h"

namespace ui {

TabBarController::TabBarController()
    : _tabBar(new TabBar()) {
    _tabBar->setOnTap([this](int index) { handleTap(index); });
}

TabBarController::~TabBarController() {
    // Before the view is loaded nothing else owns the bar, so the controller deletes it; once the
    // container has adopted it, the view does.
    if (_tabBar && !_tabBar->parentWidget()) {
        delete _tabBar.data();
    }
}

void TabBarController::loadView() {
    // The container is handed placeSelectedView as a callback, so it can re-place the bar and the
    // selected view itself.
    auto* container = new ContainerView(Screen::mainScreen().bounds(), [this] { placeSelectedView(); });
    setView(container);
    container->addSubview(_tabBar);
    placeSelectedView();
    updateTabBarVisibility();
}

void TabBarController::setViewControllers(const std::vector<ViewControllerPtr>& controllers,
                                          bool /*animated*/) {
    const std::vector<ViewControllerPtr> old = childViewControllers();
    // Only a screen that is on screen gets disappearance callbacks; before showing, the old tabs
    // leave without any.
    ViewController* shown = isShowing() ? selectedViewController() : nullptr;
    if (shown) {
        shown->beginAppearanceTransition(false, false);
    }
    for (const ViewControllerPtr& controller : old) {
        controller->willMoveToParentViewController(nullptr);
        // Only views sitting in this controller's container are taken out; a view that has moved
        // elsewhere stays where it is.
        if (controller->isViewLoaded() && controller->view()->superview() == _tabBar->superview()) {
            controller->view()->removeFromSuperview();
        }
        controller->removeFromParentViewController();
    }
    if (shown) {
        shown->endAppearanceTransition();
    }
    // Reset before adding, so setSelectedIndex(0) below sees a change and runs its full switch
    // with no leaving screen. An empty list leaves no selection.
    _selectedIndex = -1;
    for (const ViewControllerPtr& controller : controllers) {
        addChildViewController(controller);
        controller->didMoveToParentViewController(this);
    }
    refreshItems();
    if (!controllers.empty()) {
        setSelectedIndex(0);
    }
}

ViewController* TabBarController::selectedViewController() const {
    const auto& children = childViewControllers();
    return _selectedIndex >= 0 && _selectedIndex < int(children.size())
               ? children[size_t(_selectedIndex)].get()
               : nullptr;
}

std::vector<ViewController*> TabBarController::appearanceChildren() const {
    ViewController* selected = selectedViewController();
    return selected ? std::vector<ViewController*>{selected} : std::vector<ViewController*>{};
}

void TabBarController::setSelectedViewController(ViewController* controller) {
    const auto& children = childViewControllers();
    for (size_t index = 0; index < children.size(); ++index) {
        if (children[index].get() == controller) {
            setSelectedIndex(int(index));
            return;
        }
    }
}

void TabBarController::setSelectedIndex(int index) {
    if (index == _selectedIndex || index < 0 || index >= int(childViewControllers().size())) {
        return;
    }
    ViewController* leaving = selectedViewController();
    ViewController* coming = childViewControllers()[size_t(index)].get();
    // Callbacks run only when the controller is both showing and loaded; otherwise the switch just
    // changes the index and the placement.
    const bool showing = isShowing() && isViewLoaded();
    if (showing) {
        // Loaded before will-appear so the coming screen's callbacks can rely on its view.
        coming->loadViewIfNeeded();
        if (leaving) {
            leaving->beginAppearanceTransition(false, false);
        }
        coming->beginAppearanceTransition(true, false);
    }
    // The index, the bar and the view all change between the will- and the did-callbacks.
    _selectedIndex = index;
    _tabBar->setSelectedIndex(index);
    placeSelectedView();
    updateTabBarVisibility();
    if (showing) {
        if (leaving) {
            leaving->endAppearanceTransition();
        }
        coming->endAppearanceTransition();
    }
}

void TabBarController::handleTap(int index) {
    ViewController* controller = childViewControllers()[size_t(index)].get();
    // The delegate is held weakly and locked for the whole tap, so it stays alive through both
    // calls. Without a delegate every tap selects.
    const std::shared_ptr<TabBarControllerDelegate> delegate = _delegate.lock();
    if (delegate && !delegate->tabBarControllerShouldSelectViewController(this, controller)) {
        return;
    }
    setSelectedIndex(index);
    if (delegate) {
        // Also sent when the tapped tab was already selected: setSelectedIndex then does nothing,
        // but this notice still goes out.
        delegate->tabBarControllerDidSelectViewController(this, controller);
    }
}

// The selected screen's view fills the controller's view, under the bar; the others leave it.
void TabBarController::placeSelectedView() {
    if (!isViewLoaded()) {
        return;
    }
    View* container = view();
    const QRectF bounds = container->bounds();
    // Example: in a 320 x 568 container the bar's frame is (0, 519, 320, 49).
    _tabBar->setFrame({0, bounds.height() - kTabBarHeight, bounds.width(), kTabBarHeight});
    ViewController* selected = selectedViewController();
    for (const ViewControllerPtr& child : childViewControllers()) {
        if (child.get() != selected && child->isViewLoaded() && child->view()->superview() == container) {
            child->view()->removeFromSuperview();
        }
    }
    if (!selected) {
        return;
    }
    View* child = selected->view();
    if (child->superview() != container) {
        container->insertSubviewBelowSubview(child, _tabBar);
    }
    const bool barShown = !_tabBar->isHidden();
    const bool extends = selected->edgesForExtendedLayout() & RectEdgeBottom;
    // A screen that extends under the bottom edge takes the full height and gets the bar's height
    // as its bottom guide. Otherwise it stops above a shown bar and gets a guide of 0. Example:
    // with 568 points, a shown bar and no extension, the view is 519 high.
    const double bottomInset = barShown && !extends ? kTabBarHeight : 0;
    child->setFrame({0, 0, bounds.width(), bounds.height() - bottomInset});
    selected->setLayoutGuideLengths(Window::kStatusBarHeight, barShown && extends ? kTabBarHeight : 0);
}

void TabBarController::updateTabBarVisibility() {
    ViewController* selected = selectedViewController();
    // The bar hides only while a selected screen asks for it; with no selection it shows.
    _tabBar->setHidden(selected && selected->wantsBottomBarHidden());
    placeSelectedView();
    // A navigation stack's top view also depends on the bar, so it is re-placed too; this is what
    // the friend access to NavigationController is used for.
    if (auto* navigation = dynamic_cast<NavigationController*>(selected)) {
        navigation->placeTopView();
    }
}

// A navigation stack shows its root screen's item unless it was given one of its own.
void TabBarController::refreshItems() {
    std::vector<const TabBarItem*> items;
    for (const ViewControllerPtr& child : childViewControllers()) {
        const TabBarItem* item = child->tabBarItem();
        const auto* navigation = dynamic_cast<const NavigationController*>(child.get());
        // Only a stack whose own item has neither a title nor an image borrows its root screen's
        // item.
        if (navigation && !navigation->viewControllers().empty() && item->title().isEmpty() &&
            item->image().isNull()) {
            item = navigation->viewControllers().front()->tabBarItem();
        }
        items.push_back(item);
    }
    _tabBar->setItems(items);
    // Keeps the bar's selection in step with the controller's, including the -1 that
    // setViewControllers sets before reselecting.
    _tabBar->setSelectedIndex(_selectedIndex);
}

void TabBarController::navigationItemChanged() {
    // Changes to the children's items reach the bar before the base class passes the change on.
    refreshItems();
    ViewController::navigationItemChanged();
}

} // namespace ui
