#pragma once

class QWidget;

namespace ui {

class View;

// The keyboard focus as screens come and go in a navigation stack.
//
// A screen pushed over another starts with nothing focused, so that the first Tab lands on its first
// stop: takeFocusWithin answers what had the focus within `view` (the stack's view: the screen going
// under and the bar) and takes the focus away before Qt hands it on to a view of the coming screen.
QWidget* takeFocusWithin(View* view);
// Going back: the row or button that opened the screen has the focus again (marked by the ring while
// the keyboard is in use), if it is still shown in a window; a progress overlay over it for the
// moment does not matter: it is the place the keyboard goes on from. Without it, nothing within
// `stack` (the stack's view) keeps the focus, so that the next Tab starts at the screen's top.
void focusOpenerAgain(QWidget* opener, View* stack);
// The back button of the navigation bar that shows in `window` over the others, or nullptr.
[[nodiscard]] View* shownBackButton(const QWidget* window);

} // namespace ui
