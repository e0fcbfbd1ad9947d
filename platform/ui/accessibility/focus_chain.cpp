#include "platform/ui/accessibility/focus_chain.h"

#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/segmented_control.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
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

// A segmented control draws its segments: the keyboard cannot press one of them as a whole.
bool actsOnTap(const View* view) {
    if (qobject_cast<const Control*>(view) && !qobject_cast<const SegmentedControl*>(view)) {
        return true;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<View*>(view));
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions) {
        return false;
    }
    const QStringList names = actions->actionNames();
    return names.contains(QAccessibleActionInterface::pressAction()) ||
           names.contains(QAccessibleActionInterface::toggleAction());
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

// The part of the view its superviews let show, in the window's coordinates.
QRect shownRect(const QWidget* view, const QWidget* window) {
    QRect shown(view->mapTo(window, QPoint()), view->size());
    for (const QWidget* parent = view->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        shown &= QRect(parent->mapTo(window, QPoint()), parent->size());
    }
    return shown;
}

// Covered views (under an alert, a sheet or an overlay) are left out. A view scrolled out of sight
// is judged by the nearest superview that shows.
bool isCovered(const View* view, const QWidget* window) {
    for (const QWidget* judged = view; judged && judged != window; judged = judged->parentWidget()) {
        const QRect shown = shownRect(judged, window);
        if (!shown.isEmpty()) {
            return !tapReaches(judged, QPointF(judged->mapFrom(window, shown.center())));
        }
    }
    return false;
}

bool isCandidate(const View* view, const QWidget* window) {
    if (!view->isVisible() || !view->isEnabled() || view->size().isEmpty() || !takesTouches(view) ||
        isInsideTextInput(view)) {
        return false;
    }
    if (!isTextInput(view) && !isKeyboardPressable(view)) {
        return false;
    }
    return !isCovered(view, window);
}

struct Placed {
    View* view;
    QRect rect;
};

// Views whose vertical spans overlap the first one's share its line.
QList<View*> inReadingOrder(QList<Placed> placed) {
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.rect.center().y() < b.rect.center().y();
    });
    QList<View*> order;
    for (qsizetype first = 0; first < placed.size();) {
        const QRect lead = placed[first].rect;
        qsizetype end = first + 1;
        while (end < placed.size() && placed[end].rect.top() < lead.bottom()) {
            ++end;
        }
        std::stable_sort(placed.begin() + first, placed.begin() + end,
                         [](const Placed& a, const Placed& b) { return a.rect.left() < b.rect.left(); });
        for (qsizetype at = first; at < end; ++at) {
            order.append(placed[at].view);
        }
        first = end;
    }
    return order;
}

} // namespace

bool isKeyboardPressable(const View* view) {
    return !isTextInput(view) && actsOnTap(view) && !holdsTextInput(view);
}

QList<View*> keyboardFocusChain(QWidget* window) {
    QList<Placed> placed;
    for (View* view : window->findChildren<View*>()) {
        if (isCandidate(view, window)) {
            placed.append({view, QRect(view->mapTo(window, QPoint()), view->size())});
        }
    }
    return inReadingOrder(placed);
}

} // namespace ui
