#pragma once

#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/view_controller.h"

// The app's orange navigation bar: orange background, white items and white titles.
void styleOrangeNavigationBar(ui::NavigationBar* bar);
// The same for the bar of the navigation controller that holds `controller`, when there is one.
void styleOrangeNavigationBarOf(const ui::ViewController* controller);
