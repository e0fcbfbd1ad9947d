#pragma once

#include <QRectF>

class QWidget;

namespace ui {

class ScrollView;
class View;

// Where `view` lies in the content of `scrollView`, a scroll view around it.
[[nodiscard]] QRectF rectInContent(const View* view, const ScrollView* scrollView);

// Scrolls `scrollView` down (`forward`) or up by what it shows, within its range, at once; false
// when it was already at that end.
bool scrollPage(ScrollView* scrollView, bool forward);

// Page Down (`down`) or Page Up: scrolls the page under the focus (the innermost scroll view around
// it that has room; else the largest such page in sight) by a page. A focus left out of sight, or
// partly under a bar over the page, moves to the first stop that lies wholly in sight there, if any; at
// the page's end Page Down takes it to the last stop wholly in sight there (a row rather than a button
// inside it), and at its start Page Up to the first, also when the page did not move. Page
// Down that reaches the end of the page, or is pressed there, pulls it past its end as the wheel does (a
// paged list loads its next page). False when no page scrolls.
bool scrollPageUnderFocus(QWidget* window, bool down);

} // namespace ui
