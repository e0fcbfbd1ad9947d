/*
 * Marks views as modal layers by attaching a ModalMarks child object, which holds the default-view
 * and escape callbacks, the focus place to return to and a menu flag. Deleting the view deletes
 * its marks, and their destructor removes them from the static registry. Per-view queries find the
 * marks by scanning the view's direct children. topmostModalLayer scans the registry instead and
 * chooses among a window's shown layers with isDrawnOver. A focus place is stored while a layer
 * shows and taken, which clears it, as the layer hides. A registered event type lets callers
 * prompt a waiting layer through sendEvent.
 */
#include "platform/ui/accessibility/modal_layer.h"

#include "platform/ui/core/view.h"

#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace ui {

namespace {

// The marks live in a child object, so they go with the view. The marked views are listed, so that
// the questions asked for every view on screen do not search the window.
class ModalMarks : public QObject {
public:
    ModalMarks(View* view, std::function<View*()> defaultView, std::function<void()> escape)
        : QObject(view)
        , defaultView(std::move(defaultView))
        , escape(std::move(escape)) {
        marked().append(this);
    }
    ~ModalMarks() override { marked().removeOne(this); }

    static QList<ModalMarks*>& marked() {
        static QList<ModalMarks*> all;
        return all;
    }

    // Only direct children are searched, and the first ModalMarks found is returned.
    static ModalMarks* of(const View* view) {
        for (QObject* child : view->children()) {
            if (auto* marks = dynamic_cast<ModalMarks*>(child)) {
                return marks;
            }
        }
        return nullptr;
    }

    std::function<View*()> defaultView;
    std::function<void()> escape;
    std::optional<FocusPlace> focusAfter;
    bool menu = false;
};

} // namespace

bool isDrawnOver(const QWidget* upper, const QWidget* lower) {
    // A descendant counts as drawn over its ancestor, never the reverse.
    if (lower->isAncestorOf(upper)) {
        return true;
    }
    if (upper->isAncestorOf(lower)) {
        return false;
    }
    const QWidget* upperBranch = upper;
    // upper's ancestors are climbed up to the nearest one that also holds lower; upperBranch
    // tracks the child of that ancestor on upper's side.
    for (const QWidget* parent = upper->parentWidget(); parent; parent = parent->parentWidget()) {
        if (parent->isAncestorOf(lower)) {
            const QWidget* lowerBranch = lower;
            // lowerBranch climbs to the child of the same common ancestor on lower's side.
            while (lowerBranch->parentWidget() != parent) {
                lowerBranch = lowerBranch->parentWidget();
            }
            const QObjectList& order = parent->children();
            // A later position in children() is stacked higher. With children [A, B], upper inside
            // B and lower inside A, 1 > 0 gives true.
            return order.indexOf(upperBranch) > order.indexOf(lowerBranch);
        }
        upperBranch = parent;
    }
    // Widgets with no common ancestor, such as separate top-level windows, are never drawn over
    // each other.
    return false;
}

void setModalLayer(View* view, std::function<View*()> defaultView, std::function<void()> escape) {
    // Marking a view again replaces its marks, dropping any saved focus place and the menu flag.
    delete ModalMarks::of(view);
    new ModalMarks(view, std::move(defaultView), std::move(escape));
}

bool isModalLayer(const View* view) {
    return ModalMarks::of(view) != nullptr;
}

void setModalLayerIsMenu(View* layer) {
    if (ModalMarks* marks = ModalMarks::of(layer)) {
        marks->menu = true;
    }
}

bool isMenuLayer(const View* layer) {
    const ModalMarks* marks = ModalMarks::of(layer);
    return marks && marks->menu;
}

View* topmostModalLayer(const QWidget* window) {
    View* topmost = nullptr;
    for (const ModalMarks* marks : std::as_const(ModalMarks::marked())) {
        auto* layer = static_cast<View*>(marks->parent());
        // A window that is itself marked, and any hidden layer, is skipped. Each candidate drawn
        // over the current pick replaces it.
        if (layer->window() == window && layer != window && layer->isVisible() &&
            (!topmost || isDrawnOver(layer, topmost))) {
            topmost = layer;
        }
    }
    return topmost;
}

std::optional<View*> modalLayerDefaultView(const View* layer) {
    const ModalMarks* marks = ModalMarks::of(layer);
    if (!marks || !marks->defaultView) {
        return std::nullopt;
    }
    // nullopt means the layer has no callback, while an optional holding nullptr means the default
    // view has not come yet.
    return marks->defaultView();
}

int modalLayerDefaultViewEventType() {
    // The static local registers the type once, so every call returns the same id.
    static const int type = QEvent::registerEventType();
    return type;
}

void modalLayerDefaultViewMayHaveCome(View* layer) {
    QEvent event(static_cast<QEvent::Type>(modalLayerDefaultViewEventType()));
    // sendEvent delivers the event at once, so application-wide event filters, such as the
    // keyboard navigation's, handle it before this returns.
    QCoreApplication::sendEvent(layer, &event);
}

bool cancelModalLayer(const View* layer) {
    const ModalMarks* marks = ModalMarks::of(layer);
    if (!marks || !marks->escape) {
        return false;
    }
    // The cancel may take the layer and its marks away.
    const std::function<void()> escape = marks->escape;
    escape();
    return true;
}

void setFocusAfterModalLayer(View* layer, const FocusPlace& place) {
    if (ModalMarks* marks = ModalMarks::of(layer)) {
        // A later call overwrites any place stored earlier.
        marks->focusAfter = place;
    }
}

bool hasFocusAfterModalLayer(const View* layer) {
    const ModalMarks* marks = ModalMarks::of(layer);
    return marks && marks->focusAfter;
}

std::optional<FocusPlace> takeFocusAfterModalLayer(View* layer) {
    ModalMarks* marks = ModalMarks::of(layer);
    if (!marks) {
        return std::nullopt;
    }
    // The stored place is cleared, so a second take returns nothing until a new place is set.
    return std::exchange(marks->focusAfter, std::nullopt);
}

} // namespace ui
