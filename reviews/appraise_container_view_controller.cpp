/*
 * Builds the my-reviews screen: a root view holding the category bar and a container below it,
 * plus three child controllers, one per tab, each created on first use by its getter. viewDidLoad
 * adds every child, sizes each child's view and puts only the all-reviews view into the container.
 * Later selections arrive from the bar's callback as a name, which picks the child to transition
 * to. Load more on the all-reviews tab is routed back through the bar, so the highlight and the
 * shown child change together. Every callback holds this controller weakly and does nothing once
 * it is gone.
 */
#include "reviews/appraise_container_view_controller.h"

#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/screen.h"
#include "reviews/already_category_view_controller.h"
#include "reviews/appraise_category_bar.h"
#include "reviews/reviews_style.h"
#include "reviews/waiting_category_view_controller.h"
#include "reviews/whole_category_view_controller.h"
#include "widgets/orange_navigation_bar.h"

namespace {
// What the screen keeps above a tab's list: the category bar and the bars of the screen.
constexpr double kCategoryBarHeight = 40;
constexpr double kBarsHeight = 60;
} // namespace

void AppraiseContainerViewController::loadView() {
    // The root starts at the full screen bounds; the bar and container get their places only from
    // the constraints added in updateViewConstraints.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(ReviewsStyle::pageBackground());
    root->addSubview(appraiseCategoryBar());
    root->addSubview(containerView());
    setView(root);
    // Requests the constraint pass that pins the bar and container; both have autoresizing masks
    // turned off, so they rely on it for their frames.
    root->setNeedsUpdateConstraints();
}

void AppraiseContainerViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    // Screens pushed on top of this one get a back item with an empty title.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // Runs after loadView, since it adds a child's view to the container built there.
    initializeChildViewControllers();
}

void AppraiseContainerViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    styleOrangeNavigationBarOf(this);
}

void AppraiseContainerViewController::initializeChildViewControllers() {
    // Containment order: all three children are added first, then their views are sized, then the
    // first view is placed, and only then is each told it moved to this parent.
    const std::vector<ui::ViewControllerPtr> children{
        wholeCategoryViewController(), alreadyCategoryViewController(), waitingCategoryViewController()};
    for (const ui::ViewControllerPtr& child : children) {
        addChildViewController(child);
    }
    // Setting a child's frame loads its view, and with it the child's first request.
    for (const ui::ViewControllerPtr& child : children) {
        // childViewRect() is the same for all three: the screen's width and getContainerHeight(),
        // at the origin.
        child->view()->setFrame(childViewRect());
    }
    // Only the all-reviews view enters the container here; the other two are just sized.
    containerView()->addSubview(wholeCategoryViewController()->view());
    // transitionToViewController moves away from this child on the first pick of another tab.
    _currentPresentingChildViewController = wholeCategoryViewController();
    for (const ui::ViewControllerPtr& child : children) {
        child->didMoveToParentViewController(this);
    }
}

AppraiseCategoryBar* AppraiseContainerViewController::appraiseCategoryBar() {
    if (!_appraiseCategoryBar) {
        _appraiseCategoryBar = new AppraiseCategoryBar();
        _appraiseCategoryBar->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The callback reaches the controller only while it is alive; a selection after that does
        // nothing.
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        _appraiseCategoryBar->setCategorySelected([weak](const QString& name) {
            // weak_from_this() gives the base ViewController type, so the locked pointer is cast
            // back; it is always this controller.
            if (const auto self = std::static_pointer_cast<AppraiseContainerViewController>(weak.lock())) {
                self->handleSelectedCategoryWithName(name);
            }
        });
    }
    return _appraiseCategoryBar;
}

ui::View* AppraiseContainerViewController::containerView() {
    if (!_containerView) {
        _containerView = new ui::View();
        _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _containerView;
}

const std::shared_ptr<WholeCategoryViewController>&
AppraiseContainerViewController::wholeCategoryViewController() {
    if (!_wholeCategoryViewController) {
        _wholeCategoryViewController = ui::ViewController::create<WholeCategoryViewController>();
        const std::weak_ptr<ui::ViewController> weak = weak_from_this();
        // Load more on the all-reviews tab is turned into a switch to the reviewed tab by
        // handleWholeCategoryLoadMoreClicked.
        _wholeCategoryViewController->setWholeCategoryLoadMoreClicked([weak] {
            if (const auto self = std::static_pointer_cast<AppraiseContainerViewController>(weak.lock())) {
                self->handleWholeCategoryLoadMoreClicked();
            }
        });
    }
    return _wholeCategoryViewController;
}

const std::shared_ptr<AlreadyCategoryViewController>&
AppraiseContainerViewController::alreadyCategoryViewController() {
    if (!_alreadyCategoryViewController) {
        _alreadyCategoryViewController = ui::ViewController::create<AlreadyCategoryViewController>();
    }
    return _alreadyCategoryViewController;
}

const std::shared_ptr<WaitingCategoryViewController>&
AppraiseContainerViewController::waitingCategoryViewController() {
    if (!_waitingCategoryViewController) {
        _waitingCategoryViewController = ui::ViewController::create<WaitingCategoryViewController>();
    }
    return _waitingCategoryViewController;
}

// Names are matched against the bar's three constants, so any other name leaves the shown child as
// it is; kAlreadyName, for example, picks alreadyCategoryViewController().
void AppraiseContainerViewController::handleSelectedCategoryWithName(const QString& name) {
    if (name == QString::fromUtf8(AppraiseCategoryBar::kWholeName)) {
        transitionToViewController(wholeCategoryViewController());
    } else if (name == QString::fromUtf8(AppraiseCategoryBar::kAlreadyName)) {
        transitionToViewController(alreadyCategoryViewController());
    } else if (name == QString::fromUtf8(AppraiseCategoryBar::kWaitingName)) {
        transitionToViewController(waitingCategoryViewController());
    }
}

void AppraiseContainerViewController::transitionToViewController(const ui::ViewControllerPtr& controller) {
    // Picking the tab already shown does nothing, so no transition runs from a child to itself.
    if (controller == _currentPresentingChildViewController) {
        return;
    }
    const std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // Both sides are weak: the completion records the new child only if this controller and that
    // child still exist when the transition ends.
    const std::weak_ptr<ui::ViewController> weakController = controller;
    // The shown child is swapped only in the completion, so until the transition finishes
    // currentPresentingChildViewController still names the old one.
    transitionFromViewControllerToViewController(
        _currentPresentingChildViewController.get(), controller.get(), kTransitionDuration, 0, [] {},
        [weak, weakController](bool /*finished*/) {
            const auto self = std::static_pointer_cast<AppraiseContainerViewController>(weak.lock());
            if (const auto shown = weakController.lock(); self && shown) {
                self->_currentPresentingChildViewController = shown;
            }
        });
}

void AppraiseContainerViewController::handleWholeCategoryLoadMoreClicked() {
    // Goes through the bar rather than transitionToViewController, so the reviewed tab is
    // highlighted too; the bar reports the name back into handleSelectedCategoryWithName, which
    // makes the switch.
    appraiseCategoryBar()->selectCategoryWithName(QString::fromUtf8(AppraiseCategoryBar::kAlreadyName));
}

double AppraiseContainerViewController::getContainerHeight() {
    // The two bar heights come off the screen height: on a screen 640 high this gives 640 − 40 −
    // 60 = 540.
    return ui::Screen::mainScreen().bounds().height() - kCategoryBarHeight - kBarsHeight;
}

QRectF AppraiseContainerViewController::childViewRect() {
    return {0, 0, ui::Screen::mainScreen().bounds().width(), getContainerHeight()};
}

void AppraiseContainerViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // Added once: the bar sits under the top layout guide at full width, its height from its
        // intrinsic size; the container fills the rest down to the view's bottom.
        ui::makeConstraints(appraiseCategoryBar(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        ui::makeConstraints(containerView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(appraiseCategoryBar()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    // The base call comes after the constraints are added, on every pass.
    ui::ViewController::updateViewConstraints();
}
