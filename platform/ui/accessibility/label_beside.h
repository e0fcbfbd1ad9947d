#pragma once

#include <QString>

class QWidget;

namespace ui {

// The text of the label that names `widget` on screen: the shown label on its line (a title over a
// detail line: the title), to its left first, then to its right, among its superview's views and then
// its superview's superview's, within its own screen; a button's title and another screen's labels never
// count. Empty when none; a field, a switch or a check box takes it as its name.
[[nodiscard]] QString labelBeside(const QWidget* widget);

// Whether `label` is part of a control (a button's title) inside `area`: it names what the control
// does, not what is beside it.
[[nodiscard]] bool isPartOfControl(const QWidget* label, const QWidget* area);

} // namespace ui
