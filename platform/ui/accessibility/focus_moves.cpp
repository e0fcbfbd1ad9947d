#include "platform/ui/accessibility/focus_moves.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/drawn_item_keys.h"
#include "platform/ui/accessibility/focus_chain.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/modal_layer.h"
#include "platform/ui/accessibility/page_keys.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <optional>

namespace ui {

namespace {

quint64 gFocusGiven = 0;

// Whether `rect` comes after (`forward`) or before `from` in reading order.
bool liesBeyond(const QRectF& rect, const QRectF& from, bool forward) {
    const bool sameLine = rect.top() < from.bottom() && from.top() < rect.bottom();
    if (sameLine) {
        return forward ? rect.left() > from.left() : rect.left() < from.left();
    }
    return forward ? rect.top() >= from.bottom() : rect.bottom() <= from.top();
}

// The stop of `chain` inside `scrollView` nearest beyond `from` (in its content), if any.
View* stopBeyond(const QList<View*>& chain, ScrollView* scrollView, const QRectF& from, bool forward) {
    View* found = nullptr;
    for (View* each : chain) {
        if (scrollView->isAncestorOf(each) && liesBeyond(rectInContent(each, scrollView), from, forward)) {
            found = each;
            if (forward) {
                break;
            }
        }
    }
    return found;
}

// Whether the end of `scrollView`'s content that way is in sight.
bool showsEndOfContent(const ScrollView* scrollView, bool forward) {
    const QRectF visible = scrollView->visibleContentRect();
    if (visible.isEmpty()) {
        return false;
    }
    return forward ? visible.bottom() >= scrollView->maximumContentOffset().y() + scrollView->height() - 0.5
                   : visible.top() <= scrollView->minimumContentOffset().y() + 0.5;
}

// Scrolls a page at a time, until a stop of `outwards.first()` beyond `from` (in its content)
// shows up or the end of its content is in sight. Each time the innermost of `outwards` (that
// scroll view and those around it) that can still move that way moves: a list sized to all its
// rows inside a page makes its rows as the page brings them into sight. `chain` follows each move.
View* revealStopBeyond(QWidget* window, const QList<QPointer<ScrollView>>& outwards, const QRectF& from,
                       bool forward, QList<View*>& chain) {
    ScrollView* scrollView = outwards.first();
    while (!showsEndOfContent(scrollView, forward)) {
        const bool moved =
            std::any_of(outwards.begin(), outwards.end(), [forward](const QPointer<ScrollView>& each) {
                return each && scrollPage(each, forward);
            });
        if (!moved) {
            return nullptr;
        }
        chain = keyboardFocusChain(window);
        if (View* found = stopBeyond(chain, scrollView, from, forward)) {
            return found;
        }
    }
    return nullptr;
}

// The scroll views around `view`, innermost first.
QList<ScrollView*> scrollViewsAround(const View* view) {
    QList<ScrollView*> around;
    for (View* parent = view->superview(); parent; parent = parent->superview()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(parent)) {
            around.append(scrollView);
        }
    }
    return around;
}

// Coming into a scroll view from outside it, or round to it again, the keyboard starts at the start of
// its content (going back: at its end): a list that makes views only for the rows in sight makes its
// first (or last) row there. False when nothing had to move.
bool showEntryEnd(const View* candidate, const View* anchor, bool cameRound, bool forward) {
    bool moved = false;
    for (ScrollView* scrollView : scrollViewsAround(candidate)) {
        if (!scrollView->hasRoomAlong(Qt::Vertical) ||
            (!cameRound && anchor && scrollView->isAncestorOf(anchor))) {
            continue;
        }
        const QPointF offset = scrollView->contentOffset();
        const double end =
            forward ? scrollView->minimumContentOffset().y() : scrollView->maximumContentOffset().y();
        if (offset.y() != end) {
            scrollView->setContentOffsetAnimated({offset.x(), end}, false);
            moved = true;
        }
    }
    return moved;
}

// Going down onto the last stop of a page (a row and the buttons inside it count as one), where the
// end of the page shows with it: the page is pulled past its end as the wheel pulls it there, so that
// a paged list asks for its next page as it does on the wheel.
void pullAtEndOfPage(View* stop, const QList<View*>& chain) {
    ScrollView* page = ScrollView::scrollViewTakingMoveAlong(scrollViewsAround(stop), Qt::Vertical);
    const qsizetype at = chain.indexOf(stop);
    if (!page || at < 0) {
        return;
    }
    // A list's rows below that are not made yet hold stops of their own, and may count at an estimate.
    const QRectF place = rectInContent(stop, page);
    if (place.top() < page->maximumContentOffset().y() || page->hasUnmadeContentBelow(place.bottom())) {
        return;
    }
    const bool last = std::none_of(chain.begin() + at + 1, chain.end(), [page, stop](const View* each) {
        return page->isAncestorOf(each) && !stop->isAncestorOf(each);
    });
    if (last) {
        page->pullPastEnd();
    }
}

// The keyboard moves to `stop` of `chain`; going forward onto the end of a page pulls it first.
bool moveTo(View* stop, const QList<View*>& chain, bool forward) {
    if (forward) {
        pullAtEndOfPage(stop, chain);
    }
    return focusOn(stop, forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QRectF rectInWindow(const View* view) {
    return QRectF(view->mapTo(view->window(), QPoint()), view->size());
}

// The view the keyboard moves on from: the stop holding the focus, or else the shown view that
// holds it (a page's text the focus was left in). A focus left under a modal layer that is up is
// none: the keyboard starts over inside the layer; so is a focus on a screen's view as a whole (as
// the screen opens): the keyboard starts at the window's first stop.
View* focusAnchor(const QList<View*>& chain) {
    QWidget* focus = QApplication::focusWidget();
    if (const View* layer = focus ? topmostModalLayer(focus->window()) : nullptr;
        layer && !layer->isAncestorOf(focus)) {
        return nullptr;
    }
    if (View* stop = stopHolding(focus, chain)) {
        return stop;
    }
    for (; focus; focus = focus->parentWidget()) {
        if (auto* view = qobject_cast<View*>(focus)) {
            return view->isVisible() && !view->viewController() ? view : nullptr;
        }
    }
    return nullptr;
}

// The index of the stop after (`forward`) or before `anchor`; without an anchor, the first or last.
std::optional<qsizetype> indexAfter(const QList<View*>& chain, View* anchor, bool forward) {
    if (chain.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype count = chain.size();
    if (!anchor) {
        return forward ? 0 : count - 1;
    }
    if (const qsizetype current = chain.indexOf(anchor); current >= 0) {
        return (current + (forward ? 1 : count - 1)) % count;
    }
    // Not a stop: the nearest stop beyond it where it lies, in the chain's order.
    const QRectF from = rectInWindow(anchor);
    for (qsizetype step = 0; step < count; ++step) {
        const qsizetype at = forward ? step : count - 1 - step;
        if (liesBeyond(rectInWindow(chain.at(at)), from, forward)) {
            return at;
        }
    }
    return forward ? 0 : count - 1;
}

} // namespace

View* stopHolding(QWidget* widget, const QList<View*>& chain) {
    for (; widget; widget = widget->parentWidget()) {
        if (auto* view = qobject_cast<View*>(widget); view && chain.contains(view)) {
            return view;
        }
    }
    return nullptr;
}

void scrollIntoSight(View* view, bool animated) {
    for (View* parent = view->superview(); parent; parent = parent->superview()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(parent)) {
            const QRectF rect = view->convertRectToView(view->bounds(), scrollView);
            scrollView->scrollRectToVisibleAnimated(rect + coveredEdges(scrollView), animated);
        }
    }
}

quint64 focusGivenCount() {
    return gFocusGiven;
}

void noteFocusGiven() {
    ++gFocusGiven;
}

void focusWithoutStop(QWidget* widget) {
    ++gFocusGiven;
    widget->setFocus(Qt::OtherFocusReason);
    FocusRing::showOn(nullptr);
}

bool focusOn(View* view, Qt::FocusReason reason, bool ring) {
    ++gFocusGiven;
    if (auto* input = dynamic_cast<Responder*>(view)) {
        if (!input->becomeFirstResponder()) {
            return false;
        }
    } else {
        view->setFocus(reason);
    }
    scrollIntoSight(view, true);
    if (drawsKeyboardItems(view)) {
        enterKeyboardItems(view);
        if (!ring) {
            FocusRing::showOn(nullptr);
        }
    } else {
        FocusRing::showOn(ring ? view : nullptr);
    }
    return true;
}

void moveKeyboardFocus(QWidget* window, bool forward) {
    QList<View*> chain = keyboardFocusChain(window);
    View* anchor = focusAnchor(chain);
    std::optional<qsizetype> next = indexAfter(chain, anchor, forward);
    if (!next) {
        return;
    }
    // The scroll views around the anchor, innermost first, and where it lies in each, taken
    // before any scrolls: a list may give its view to another row as it scrolls.
    QList<QPointer<ScrollView>> around;
    QList<QRectF> from;
    if (anchor) {
        for (ScrollView* scrollView : scrollViewsAround(anchor)) {
            around.append(scrollView);
            from.append(rectInContent(anchor, scrollView));
        }
    }
    for (qsizetype level = 0; level < around.size(); ++level) {
        ScrollView* scrollView = around.at(level);
        View* candidate = chain.at(*next);
        if (!scrollView || (scrollView->isAncestorOf(candidate) &&
                            liesBeyond(rectInContent(candidate, scrollView), from.at(level), forward))) {
            break;
        }
        // The move would leave this scroll view: first what it has not shown yet that way.
        View* found = revealStopBeyond(window, around.mid(level), from.at(level), forward, chain);
        if (found && moveTo(found, chain, forward)) {
            return;
        }
        if (found) {
            // The move may have pulled the page past its end.
            chain = keyboardFocusChain(window);
        }
        anchor = focusAnchor(chain);
        next = indexAfter(chain, anchor, forward);
        if (!next) {
            return;
        }
    }
    const qsizetype current = anchor ? chain.indexOf(anchor) : -1;
    const bool cameRound = current >= 0 && (forward ? *next <= current : *next >= current);
    if (showEntryEnd(chain.at(*next), anchor, cameRound, forward)) {
        chain = keyboardFocusChain(window);
        next = cameRound ? std::optional<qsizetype>(forward ? 0 : chain.size() - 1)
                         : indexAfter(chain, focusAnchor(chain), forward);
        if (!next || *next < 0) {
            return;
        }
    }
    const qsizetype count = chain.size();
    const qsizetype step = forward ? 1 : count - 1;
    for (qsizetype tried = 0, at = *next; tried < count; ++tried, at = (at + step) % count) {
        if (moveTo(chain.at(at), chain, forward)) {
            return;
        }
    }
}

} // namespace ui
