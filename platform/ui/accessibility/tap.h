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

// A press on a view, from the keyboard or the accessibility bus: the view is first brought out from
// under the bars over its page (its scroll views scroll it clear of them, at once), then tapped at a
// point of it that nothing covers, its centre when that is free. Nothing happens when all of it is
// covered (a layer is up over it).
void pressView(QWidget* target);

} // namespace ui
