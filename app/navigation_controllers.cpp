/*
 * Gives the home tab its orange bar as soon as it is constructed and the Found tab its orange bar
 * when its view loads. The other two controllers add nothing to the base class.
 */
#include "app/navigation_controllers.h"

#include "widgets/orange_navigation_bar.h"

HomeNavigationController::HomeNavigationController(const ui::ViewControllerPtr& rootViewController)
    : ui::NavigationController(rootViewController) {
    styleOrangeNavigationBar(navigationBar());
}

void FoundNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    styleOrangeNavigationBar(navigationBar());
}
