#pragma once

namespace ui {

class View;

// The keyboard's way through a view that draws several pressable items (the tab bar's slots, a
// segmented control's segments), as desktop toolkits treat tab bars: the view is one stop, the
// keyboard is on one of its items at a time (the selected one when the view takes the focus), Left
// and Right move to the item beside it, and Return or Space presses the item, as a tap on it does.

// Whether `view` draws such items.
[[nodiscard]] bool drawsKeyboardItems(const View* view);
// Puts the keyboard on the selected item (the first without one) and the ring around it.
void enterKeyboardItems(View* view);
// Moves the keyboard `step` items along, staying within the items; false when it did not move.
bool moveKeyboardItem(View* view, int step);
void pressKeyboardItem(View* view);
// The item the keyboard is on while `view` has the keyboard focus, else -1. Each move there is told to
// the accessibility bus as the item taking the focus.
[[nodiscard]] int keyboardItem(const View* view);

} // namespace ui
