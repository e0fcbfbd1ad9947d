#pragma once

#include <QList>
#include <QRect>

namespace ui {

// The order in which a reader takes in things placed at `rects`: top to bottom, and left to right
// along a line. What lies wholly above something comes before it; of two on one line (each one's
// middle within the other's height), the one wholly to the left comes first. Where that leaves a
// choice, lines go by their middles, each led by the highest middle and holding what starts above
// the leader's bottom. Returns indexes into `rects`; empty rectangles (nothing shown) come last, in
// the order given.
[[nodiscard]] QList<qsizetype> readingOrder(const QList<QRect>& rects);

// Things placed at `rects` by lines: lines go by their middles, each led by the highest middle and
// holding what starts above the leader's bottom, and run from left to right. Returns indexes into
// `rects`.
[[nodiscard]] QList<qsizetype> lineOrder(const QList<QRect>& rects);

} // namespace ui
