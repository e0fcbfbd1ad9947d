/*
 * Applies the orange bar look: bar background, item tint and title text colour. The second
 * function reaches the bar through a controller's navigation controller.
 */
#include "widgets/orange_navigation_bar.h"

#include "platform/ui/core/navigation_controller.h"
#include "widgets/widget_style.h"

void styleOrangeNavigationBar(ui::NavigationBar* bar) {
    bar->setBarTintColor(WidgetStyle::orange());
    bar->setTintColor(WidgetStyle::white());
    bar->setTitleTextAttributes({WidgetStyle::white()});
}

void styleOrangeNavigationBarOf(const ui::ViewController* controller) {
    // A controller shown outside a navigation controller has no bar, so nothing is styled.
    if (ui::NavigationController* navigation = controller->navigationController()) {
        styleOrangeNavigationBar(navigation->navigationBar());
    }
}
