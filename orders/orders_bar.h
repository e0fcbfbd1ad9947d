#pragma once

namespace ui {
class ViewController;
}

namespace OrdersBar {

// Colours the screen's navigation bar: orange bar, white items and title.
void applyOrangeBar(ui::ViewController* screen);

} // namespace OrdersBar
