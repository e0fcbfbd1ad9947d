#pragma once

#include <QMarginsF>
#include <QRect>

class QWidget;

namespace ui {

// Whether a user cannot reach `view` where it is: it lies outside the modal layer that is up in its
// window (a card, a pad, an alert, a menu, the album), something that takes the touches aimed at it
// lies over it (an alert, a sheet, an overlay, a bar), or it lies where its scroll view never scrolls
// to (a pull control above the content). A view scrolled out of sight is judged by the scroll view
// that would bring it into sight. What is covered is neither showing on the accessibility bus nor a
// keyboard stop.
[[nodiscard]] bool isCovered(const QWidget* view);

// The part of `view` its superviews let show, in its window's coordinates.
[[nodiscard]] QRect shownRect(const QWidget* view);

// How far what takes the touches over `view` (a navigation bar, a tab bar) reaches in from its top
// and its bottom edge, along its middle: what lies there cannot be seen or reached.
[[nodiscard]] QMarginsF coveredEdges(const QWidget* view);

} // namespace ui
