#pragma once

namespace ui {

class View;

// The desktop keyboard's way through the screens, as the phone's external keyboard gives it: Tab moves
// the keyboard focus to the next view of the focus chain (keyboardFocusChain), Shift+Tab to the one
// before, both wrapping around and scrolling on through what lists have not made yet
// (moveKeyboardFocus); a text input that takes the focus begins editing, and a view taken there from
// out of sight is scrolled into view. Return, Enter or Space on a focused button-like view presses
// it, as a tap does; on a view that draws items (the tab bar, a segmented control) Left and Right
// move along them first. Page Up and Page Down scroll the page under the focus; in a menu, Down and
// Up move as Tab and Shift+Tab do. A modal layer that
// shows gives its default view (or its first stop, once it has one) the focus and takes it back where
// it was as it goes; Escape does its cancel, and without a layer up presses the back button of the
// screen in sight. The view the keyboard moved to shows a focus ring until a touch or another focus
// change. Installs the accessibility layer it reads the chain from. Safe to call more than once.
void installKeyboardNavigation();

// Whether the last input was a key rather than the mouse: a focus the layer moves by itself is then
// marked by the ring.
[[nodiscard]] bool isKeyboardInUse();

// A stop that stops taking presses while it has the focus (a button counting down) hands the focus on
// to the next stop, as Tab would; nothing happens when the focus is elsewhere.
void passFocusOn(View* stop);

} // namespace ui
