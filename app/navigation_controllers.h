#pragma once

#include "platform/ui/core/navigation_controller.h"

// The four tabs' navigation controllers. The home and discovery tabs colour their bars orange with
// white items and titles; the goods list and the Me tab colour theirs when they appear.

class HomeNavigationController : public ui::NavigationController {
    Q_OBJECT

public:
    explicit HomeNavigationController(const ui::ViewControllerPtr& rootViewController);
};

class SnatchGoodsNavigationViewController : public ui::NavigationController {
    Q_OBJECT

public:
    using ui::NavigationController::NavigationController;
};

class FoundNavigationController : public ui::NavigationController {
    Q_OBJECT

public:
    using ui::NavigationController::NavigationController;

    void viewDidLoad() override;
};

class MeNavigationController : public ui::NavigationController {
    Q_OBJECT

public:
    using ui::NavigationController::NavigationController;
};
