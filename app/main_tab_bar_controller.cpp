/*
 * Builds the app's four tabs, each a root screen wrapped in its own navigation controller. The
 * constructor styles the tab bar, so the bar is styled before any view loads.
 */
#include "app/main_tab_bar_controller.h"

#include "app/app_style.h"
#include "app/navigation_controllers.h"
#include "goods/home_view_controller.h"
#include "goods/snatch_goods_view_controller.h"
#include "merchants/found_view_controller.h"
#include "orders/me_view_controller.h"
#include "platform/ui/controls/image.h"

MainTabBarController::MainTabBarController() {
    ui::TabBar* bar = tabBar();
    bar->setTintColor(AppStyle::white());
    bar->setBackgroundImage(ui::imageNamed(QStringLiteral("TabBarNormalBG")));
    bar->setSelectionIndicatorImage(ui::imageNamed(QStringLiteral("TabBarSelectedBG")));
    bar->setShadowImage(QPixmap());
}

void MainTabBarController::viewDidLoad() {
    ui::TabBarController::viewDidLoad();
    // The root screens are created in viewDidLoad, so they exist only once the tab bar
    // controller's own view has loaded.
    const auto home = ui::ViewController::create<HomeViewController>();
    const auto snatchGoods = ui::ViewController::create<SnatchGoodsViewController>();
    const auto found = ui::ViewController::create<FoundViewController>();
    const auto me = ui::ViewController::create<MeViewController>();
    // The order here is the tab order: Home, SnatchGoods, Found, then Me, each wrapping the
    // matching root screen.
    const std::vector<ui::ViewControllerPtr> tabs{
        ui::ViewController::create<HomeNavigationController>(home),
        ui::ViewController::create<SnatchGoodsNavigationViewController>(snatchGoods),
        ui::ViewController::create<FoundNavigationController>(found),
        ui::ViewController::create<MeNavigationController>(me),
    };
    setViewControllers(tabs);
    // The home tab starts selected; tabs always holds four entries, so front() is valid.
    setSelectedViewController(tabs.front().get());
}
