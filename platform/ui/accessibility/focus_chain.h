#pragma once

#include <QList>

class QWidget;

namespace ui {

class View;

// The views the keyboard moves through, in reading order: lines from top to bottom, each line from
// left to right (lineOrder), by where the views are in the window; the views inside a scroll view
// come together where it lies clear of the bars over it, in the order of its content. They are the
// text inputs and the button-like views (whatever the accessibility bus offers to press,
// isPressableOnBus, views that draw pressable items, such as the tab bar, and views the bus offers to
// adjust, such as a slider, whose keys are their own) that are shown,
// enabled, not hidden from the bus and not covered (isCovered: inside the modal layer that is up, if
// any); a view scrolled out of its scroll view counts as shown. A control that does nothing is no
// stop. A view that takes taps but holds text inputs is a background whose tap ends editing, not a
// button; the parts of a text input (its clear button) belong to the input.
[[nodiscard]] QList<View*> keyboardFocusChain(QWidget* window);

// Whether the keyboard can press `view` (it is in a focus chain as a button, not as a text input).
[[nodiscard]] bool isKeyboardPressable(const View* view);

} // namespace ui
