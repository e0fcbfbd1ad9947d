#pragma once

#include <QList>
#include <Qt>

class QWidget;

namespace ui {

class View;

// The stop of `chain` that holds `widget` (a text input's editor belongs to its input), or nullptr.
[[nodiscard]] View* stopHolding(QWidget* widget, const QList<View*>& chain);

// Gives `view` the keyboard focus and scrolls it into sight; a text input begins editing (its
// delegate may refuse: false), a view that draws items puts the keyboard on its selected one.
// `ring` marks the view with the focus ring.
bool focusOn(View* view, Qt::FocusReason reason, bool ring = true);
// Gives the keyboard focus to what is no stop (a screen as a whole as it opens, a page's text),
// unmarked: the keyboard goes on from there.
void focusWithoutStop(QWidget* widget);
// How often the focus was given on purpose (focusOn, focusWithoutStop, noteFocusGiven) so far: a
// focus given back late yields to one given since.
[[nodiscard]] quint64 focusGivenCount();
// Counts a focus given on purpose that a layer hands on as it goes.
void noteFocusGiven();

// Scrolls every scroll view around `view` so that it comes to rest clear of the bars over them.
void scrollIntoSight(View* view, bool animated);

// Tab (`forward`) or Shift+Tab: the next or the previous stop of the window's focus chain, wrapping
// around. Leaving a scroll view that can scroll on that way first scrolls it on, a page at a time,
// until a stop beyond the focused one shows up, and coming into one (or round to it again) starts at
// the start of its content (Shift+Tab: at its end), so lists that make views only for the rows in
// sight (and what lies below a long page) are reached row by row, on every round. Tab onto the last
// stop of a page whose end shows with it pulls the page past its end as the wheel does, so that a
// paged list loads its next page.
void moveKeyboardFocus(QWidget* window, bool forward);

} // namespace ui
