#pragma once

namespace ui {

// The desktop keyboard's way through the screens, as the phone's external keyboard gives it: Tab moves
// the keyboard focus to the next view of the focus chain (keyboardFocusChain), Shift+Tab to the one
// before, both wrapping around; a text input that takes the focus begins editing, and a view taken
// there from out of sight is scrolled into view. Return, Enter or Space on a focused button-like view
// presses it, as a tap does. The view the keyboard moved to shows a focus ring until a touch or
// another focus change. Installs the accessibility layer it reads the chain from. Safe to call more
// than once.
void installKeyboardNavigation();

} // namespace ui
