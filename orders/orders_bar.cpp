/*
 * Restyles a screen's navigation bar in the orders colours.
 */
#include "orders/orders_bar.h"

#include "orders/orders_style.h"
#include "platform/ui/core/navigation_controller.h"

namespace OrdersBar {

void applyOrangeBar(ui::ViewController* screen) {
    // A screen with no navigation controller is left unchanged.
    if (ui::NavigationController* navigation = screen->navigationController()) {
        ui::NavigationBar* bar = navigation->navigationBar();
        bar->setBarTintColor(OrdersStyle::orange());
        bar->setTintColor(OrdersStyle::white());
        bar->setTitleTextAttributes({OrdersStyle::white()});
    }
}

} // namespace OrdersBar
