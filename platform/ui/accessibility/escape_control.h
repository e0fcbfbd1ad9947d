#pragma once

class QWidget;

namespace ui {

class Control;

// A screen whose way back is a control of its own (a "取消" in its navigation bar in place of the back
// button) names it here. An Escape that nothing else takes (no layer is up, no back button shows)
// reaches the window, which presses that control while it shows, is enabled and nothing covers it, as
// Escape presses the back button elsewhere. The mark goes with the control.
void setPressedByEscape(Control* control);

// The marked control of `window` that Escape presses now, or nullptr.
[[nodiscard]] Control* shownEscapeControl(const QWidget* window);

} // namespace ui
