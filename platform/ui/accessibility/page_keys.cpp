#include "platform/ui/accessibility/page_keys.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QTextEdit>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

bool hasVerticalRoom(const ScrollView* scrollView) {
    return scrollView->isVisible() && scrollView->hasRoomAlong(Qt::Vertical);
}

ScrollView* pageAround(QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(widget); scrollView && hasVerticalRoom(scrollView)) {
            return scrollView;
        }
    }
    return nullptr;
}

// Whether `stop` lies wholly in `area` of `page`'s content, and so does the row around it that is a
// stop of `chain` (a button inside a list's row shows with its row).
bool liesWhollyIn(const QRectF& area, const View* stop, const ScrollView* page, const QList<View*>& chain) {
    return std::all_of(chain.begin(), chain.end(), [&](const View* each) {
        return (each != stop && !each->isAncestorOf(stop)) || area.contains(rectInContent(each, page));
    });
}

ScrollView* largestPageInSight(QWidget* window) {
    ScrollView* largest = nullptr;
    for (ScrollView* each : window->findChildren<ScrollView*>()) {
        if (hasVerticalRoom(each) && !isCovered(each) &&
            (!largest || each->width() * each->height() > largest->width() * largest->height())) {
            largest = each;
        }
    }
    return largest;
}

} // namespace

QRectF rectInContent(const View* view, const ScrollView* scrollView) {
    return QRectF(view->mapTo(scrollView, QPoint()), view->size()).translated(scrollView->contentOffset());
}

bool scrollPage(ScrollView* scrollView, bool forward) {
    const QPointF offset = scrollView->contentOffset();
    const QRectF visible = scrollView->visibleContentRect();
    const double page = visible.height() > 0 ? visible.height() : scrollView->bounds().height();
    const double target = forward ? std::min(scrollView->maximumContentOffset().y(), offset.y() + page)
                                  : std::max(scrollView->minimumContentOffset().y(), offset.y() - page);
    if ((forward && target <= offset.y()) || (!forward && target >= offset.y())) {
        return false;
    }
    scrollView->setContentOffsetAnimated({offset.x(), target}, false);
    return true;
}

bool scrollPageUnderFocus(QWidget* window, bool down) {
    QWidget* focus = QApplication::focusWidget();
    // A text editor of several lines pages through its own text; a page shown read-only is the page's.
    if (const auto* editor = qobject_cast<QTextEdit*>(focus); editor && !editor->isReadOnly()) {
        return false;
    }
    ScrollView* page = focus && focus->window() == window ? pageAround(focus) : nullptr;
    if (!page) {
        page = largestPageInSight(window);
    }
    if (!page) {
        return false;
    }
    // Where the focus lies in the page, taken before the scroll: a list may give its view to another
    // row as it scrolls.
    View* focused = stopHolding(QApplication::focusWidget(), keyboardFocusChain(window));
    const std::optional<QRectF> focusedPlace =
        focused && page->isAncestorOf(focused) ? std::optional(rectInContent(focused, page)) : std::nullopt;
    const bool scrolled = scrollPage(page, down);
    // At the page's end that way the keyboard goes on to the stop that lies there: the last one in sight
    // going down, the first going up.
    const bool atEnd = down ? page->contentOffset().y() >= page->maximumContentOffset().y()
                            : page->contentOffset().y() <= page->minimumContentOffset().y();
    if (focused && (scrolled || atEnd)) {
        // What shows of the page, less what its bars cover: a row half under the tab bar is out of sight.
        const QRectF uncovered = page->visibleContentRect() - coveredEdges(page);
        if (atEnd || !focusedPlace || !uncovered.contains(*focusedPlace)) {
            const QList<View*> chain = keyboardFocusChain(window);
            const auto inSight = [&](const View* each) {
                return page->isAncestorOf(each) && liesWhollyIn(uncovered, each, page, chain);
            };
            View* target = nullptr;
            if (down && atEnd) {
                // A row, rather than the button inside it.
                const auto last = std::find_if(chain.rbegin(), chain.rend(), inSight);
                target = last != chain.rend() ? *last : nullptr;
                for (View* each : chain) {
                    if (target && each->isAncestorOf(target) && inSight(each)) {
                        target = each;
                    }
                }
            } else {
                const auto first = std::find_if(chain.begin(), chain.end(), inSight);
                target = first != chain.end() ? *first : nullptr;
            }
            if (target && target != stopHolding(QApplication::focusWidget(), chain)) {
                focusOn(target, Qt::OtherFocusReason);
            }
        }
    }
    // Down to the end of the page, or down at its end: pulled past it as the wheel pulls it there, so
    // that a paged list asks for its next page.
    if (down && page->contentOffset().y() >= page->maximumContentOffset().y()) {
        page->pullPastEnd();
    }
    return true;
}

} // namespace ui
