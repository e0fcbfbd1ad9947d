#include "platform/ui/accessibility/focus_chain.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/drawn_item_keys.h"
#include "platform/ui/accessibility/reading_order.h"
#include "platform/ui/accessibility/view_accessible.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/scroll_view.h"

#include <QAccessible>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

bool isTextInput(const View* view) {
    return dynamic_cast<const Responder*>(view) != nullptr;
}

bool isInsideTextInput(const View* view) {
    for (const View* parent = view->superview(); parent; parent = parent->superview()) {
        if (isTextInput(parent)) {
            return true;
        }
    }
    return false;
}

// The keyboard presses what the bus offers to press, and the drawn items of a view one at a time.
bool actsOnTap(const View* view) {
    return drawsKeyboardItems(view) ? !isHiddenFromBus(view) : isPressableOnBus(view);
}

// A view the bus offers as a value to adjust (a slider) is one stop too: the arrows change it there.
bool isAdjustableOnBus(const View* view) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<View*>(view));
    return accessible && accessible->valueInterface() != nullptr;
}

bool holdsTextInput(const View* view) {
    const QList<View*> inside = view->findChildren<View*>();
    return std::any_of(inside.begin(), inside.end(), [](const View* each) { return isTextInput(each); });
}

bool takesTouches(const View* view) {
    for (; view; view = view->superview()) {
        if (!view->isUserInteractionEnabled()) {
            return false;
        }
    }
    return true;
}

bool isCandidate(const View* view) {
    if (!view->isVisible() || !view->isEnabled() || view->size().isEmpty() || !takesTouches(view) ||
        isInsideTextInput(view) || isHiddenFromBus(view)) {
        return false;
    }
    if (!isTextInput(view) && !isKeyboardPressable(view) && !isAdjustableOnBus(view)) {
        return false;
    }
    return !isCovered(view);
}

// A stop, or the stops of a scroll view inside the one being ordered, with its rectangle there.
struct Placed {
    View* view;
    QRect rect;
    QList<Placed> inside;
};

// A scroll view's stops come where it lies, in the order of its content.
void appendInReadingOrder(const QList<Placed>& placed, QList<View*>& order) {
    QList<QRect> rects;
    rects.reserve(placed.size());
    for (const Placed& each : placed) {
        rects.append(each.rect);
    }
    for (const qsizetype index : lineOrder(rects)) {
        if (placed[index].inside.isEmpty()) {
            order.append(placed[index].view);
        } else {
            appendInReadingOrder(placed[index].inside, order);
        }
    }
}

// The scroll views between `view` and `window`, outermost first.
QList<ScrollView*> scrollViewsAround(View* view, const QWidget* window) {
    QList<ScrollView*> around;
    for (QWidget* parent = view->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        if (auto* scrollView = qobject_cast<ScrollView*>(parent)) {
            around.prepend(scrollView);
        }
    }
    return around;
}

// Files `view` under the scroll views around it, making their groups as needed.
void place(QList<Placed>& level, View* view, const QList<ScrollView*>& around, qsizetype depth,
           const QWidget* levelOrigin) {
    if (depth == around.size()) {
        level.append({view, QRect(view->mapTo(levelOrigin, QPoint()), view->size()), {}});
        return;
    }
    ScrollView* group = around[depth];
    auto found = std::find_if(level.begin(), level.end(), [group](const Placed& each) {
        return each.view == group && !each.inside.isEmpty();
    });
    if (found == level.end()) {
        // It lies where it shows: a page under the navigation bar comes after the bar.
        const QRect rect(group->mapTo(levelOrigin, QPoint()), group->size());
        level.append({group, rect - coveredEdges(group).toMargins(), {}});
        found = level.end() - 1;
    }
    place(found->inside, view, around, depth + 1, group);
}

} // namespace

bool isKeyboardPressable(const View* view) {
    return !isTextInput(view) && actsOnTap(view) && !holdsTextInput(view);
}

QList<View*> keyboardFocusChain(QWidget* window) {
    QList<Placed> placed;
    for (View* view : window->findChildren<View*>()) {
        if (isCandidate(view)) {
            place(placed, view, scrollViewsAround(view, window), 0, window);
        }
    }
    QList<View*> order;
    appendInReadingOrder(placed, order);
    return order;
}

} // namespace ui
