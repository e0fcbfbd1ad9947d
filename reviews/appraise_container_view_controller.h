/*
 * Declares the my-reviews container; each getter creates its bar, container or tab controller on
 * first call and returns the same one after, so they can be called in any order. The tab
 * controllers live in shared_ptr so callbacks can hold them weakly, while the bar and container
 * sit in QPointer, which turns null once its view is destroyed, and the getter would then build a
 * new one.
 */
#pragma once

#include "platform/ui/core/view_controller.h"

#include <QPointer>
#include <QRectF>
#include <memory>

class AlreadyCategoryViewController;
class AppraiseCategoryBar;
class WaitingCategoryViewController;
class WholeCategoryViewController;

// The my-reviews screen: the category bar under the navigation bar and, below it, one of the
// three tabs (all reviews, reviewed, pending). The tabs load their lists as the screen opens.
class AppraiseContainerViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr auto kTitle = "全部评价";
    // The duration handed to transitionFromViewControllerToViewController when switching tabs.
    static constexpr double kTransitionDuration = 0.2;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] AppraiseCategoryBar* appraiseCategoryBar();
    [[nodiscard]] ui::View* containerView();
    [[nodiscard]] const std::shared_ptr<WholeCategoryViewController>& wholeCategoryViewController();
    [[nodiscard]] const std::shared_ptr<AlreadyCategoryViewController>& alreadyCategoryViewController();
    [[nodiscard]] const std::shared_ptr<WaitingCategoryViewController>& waitingCategoryViewController();
    // The shown child; it changes only once a transition finishes.
    [[nodiscard]] ui::ViewController* currentPresentingChildViewController() const {
        return _currentPresentingChildViewController.get();
    }

    void handleSelectedCategoryWithName(const QString& name);
    void transitionToViewController(const ui::ViewControllerPtr& controller);
    void handleWholeCategoryLoadMoreClicked();

    // Static: both are derived from the main screen alone, not from this controller's view.
    [[nodiscard]] static double getContainerHeight();
    [[nodiscard]] static QRectF childViewRect();

private:
    void initializeChildViewControllers();

    QPointer<AppraiseCategoryBar> _appraiseCategoryBar;
    QPointer<ui::View> _containerView;
    std::shared_ptr<WholeCategoryViewController> _wholeCategoryViewController;
    std::shared_ptr<AlreadyCategoryViewController> _alreadyCategoryViewController;
    std::shared_ptr<WaitingCategoryViewController> _waitingCategoryViewController;
    // Set to the all-reviews child at first and changed only in a transition's completion.
    ui::ViewControllerPtr _currentPresentingChildViewController;
    bool _didSetupConstraints = false;
};
