#pragma once

class QWidget;

namespace ui {

class Control;

// A screen whose way back is a control of its own (a "取消" in its navigation bar in place of the back
// button) names it here. Escape, when no layer is up and no back button shows, presses that control
// while it shows, is enabled and nothing covers it, as it presses the back button elsewhere. The mark
// goes with the control.
void setPressedByEscape(Control* control);

// The marked control of `window` that Escape presses now, or nullptr.
[[nodiscard]] Control* shownEscapeControl(const QWidget* window);

} // namespace ui
