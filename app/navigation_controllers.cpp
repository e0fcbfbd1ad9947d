#include "app/navigation_controllers.h"

#include "app/app_style.h"

void styleOrangeNavigationBar(ui::NavigationBar* bar) {
    bar->setBarTintColor(AppStyle::orange());
    bar->setTintColor(AppStyle::white());
    bar->setTitleTextAttributes({AppStyle::white()});
}

HomeNavigationController::HomeNavigationController(const ui::ViewControllerPtr& rootViewController)
    : ui::NavigationController(rootViewController) {
    styleOrangeNavigationBar(navigationBar());
}

void FoundNavigationController::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    styleOrangeNavigationBar(navigationBar());
}
