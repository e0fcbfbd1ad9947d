#pragma once

class QWidget;

namespace ui {

class FocusPlace;
class View;

// The keyboard focus as screens come and go in a navigation stack.
//
// takeFocusWithin answers what had the focus within `view` (the stack's view: the screen going under
// and the bar) and takes the focus away, before Qt hands it on to a view of the coming screen.
QWidget* takeFocusWithin(View* view);
// A screen that comes over another (pushed) or in its place (a window's new root) has the focus as a
// whole (no stop is marked), so that something that shows has it and the first Tab lands on the
// window's first stop, its back button. Only when the keyboard was in `holder` (the stack, the window)
// as the screen came (`focusWasWithin`) or nowhere, while the holder shows; a layer up over it gives
// it to the screen as it goes.
void focusComingScreen(View* screen, View* holder, bool focusWasWithin);
// Going back: the row or button that opened the screen has the focus again (marked by the ring while
// the keyboard is in use), or, once it is gone, the stop that now stands where it stood, else the
// window's first stop (returnFocusTo: under a layer that is up, the layer gives it as it goes). A
// stack that no longer shows, or a focus the user has since taken out of it, is left as it is.
void focusOpenerAgain(const FocusPlace& opener, View* stack);
// The back button of the navigation bar that shows in `window` over the others, or nullptr.
[[nodiscard]] View* shownBackButton(const QWidget* window);

} // namespace ui
