#pragma once

#include <QPointF>

class QWidget;

namespace ui {

// Delivers a tap to `target` at `point` (in its own coordinates) through the same mouse events a
// click sends, so controls, tap recognisers and lists react exactly as they do to a touch. A target
// that something covers there gets nothing, as a touch would not reach it.
void deliverTap(QWidget* target, const QPointF& point);
// At the target's centre.
void deliverTap(QWidget* target);
// Whether a touch at `point` (in the target's coordinates) lands on the target or a view inside it,
// rather than on something that covers it there.
[[nodiscard]] bool tapReaches(const QWidget* target, const QPointF& point);

} // namespace ui
