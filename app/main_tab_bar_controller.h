#pragma once

#include "platform/ui/core/tab_bar_controller.h"

// The app's main screen: four tabs, each its root screen in its own navigation controller, on a
// dark bar whose titles are white. Create it with ui::ViewController::create<MainTabBarController>().
class MainTabBarController : public ui::TabBarController {
    Q_OBJECT

public:
    MainTabBarController();

    void viewDidLoad() override;
};
