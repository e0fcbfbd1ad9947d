/*
 * Keeps the accessibility data of the layer's views: plain values as dynamic properties on the
 * view, and state-following callbacks and custom actions as child objects destroyed along with it.
 * Each getter prefers an attached callback source over the stored value. installAccessibility
 * registers the layer's interface factory once per process.
 */
#include "platform/ui/accessibility/accessibility.h"

#include "platform/ui/accessibility/accessible_factory.h"
#include "platform/ui/core/view.h"

#include <QAccessible>
#include <QPointer>

namespace ui {

namespace {

constexpr auto kLabelProperty = "accessibilityLabel";
constexpr auto kTraitsProperty = "accessibilityTraits";
constexpr auto kHiddenProperty = "accessibilityElementsHidden";
constexpr auto kLabelledByProperty = "accessibilityLabelledBy";

// What a view carries for the bus beyond properties lives in child objects, so it goes with the view.
template <class Kind> Kind* childOfKind(const QWidget* view) {
    for (QObject* child : view->children()) {
        if (auto* found = dynamic_cast<Kind*>(child)) {
            return found;
        }
    }
    return nullptr;
}

class CustomActions : public QObject {
public:
    using QObject::QObject;

    QList<AccessibilityCustomAction> actions;
};

class TraitsSource : public QObject {
public:
    TraitsSource(View* view, std::function<unsigned()> traits)
        : QObject(view)
        , traits(std::move(traits)) {}

    std::function<unsigned()> traits;
};

class HintSource : public QObject {
public:
    HintSource(View* view, std::function<QString()> hint)
        : QObject(view)
        , hint(std::move(hint)) {}

    std::function<QString()> hint;
};

} // namespace

void installAccessibility() {
    // The static is initialised once, so the factory is installed only on the first call and later
    // calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(&accessibleInterfaceForObject);
        return true;
    }();
    Q_UNUSED(installed);
}

// Kept apart from QWidget's accessible name, which controls rewrite as their text changes; setting
// that too has Qt announce the new name on the bus.
void setAccessibilityLabel(View* view, const QString& label) {
    view->setProperty(kLabelProperty, label);
    view->setAccessibleName(label);
}

QString accessibilityLabel(const QWidget* view) {
    return view->property(kLabelProperty).toString();
}

void setAccessibilityHint(View* view, const QString& hint) {
    // A fixed hint must drop any callback source, or the getter would keep answering from it;
    // deleting null does nothing.
    delete childOfKind<HintSource>(view);
    view->setAccessibleDescription(hint);
}

void setAccessibilityHint(View* view, std::function<QString()> hint) {
    delete childOfKind<HintSource>(view);
    // The previous fixed description stays on the view, but the getter ignores it while this
    // source exists.
    new HintSource(view, std::move(hint));
}

QString accessibilityHint(const QWidget* view) {
    if (const HintSource* source = childOfKind<HintSource>(view)) {
        return source->hint();
    }
    return view->accessibleDescription();
}

void setAccessibilityTraits(View* view, unsigned traits) {
    delete childOfKind<TraitsSource>(view);
    view->setProperty(kTraitsProperty, traits);
}

void setAccessibilityTraits(View* view, std::function<unsigned()> traits) {
    delete childOfKind<TraitsSource>(view);
    new TraitsSource(view, std::move(traits));
}

unsigned accessibilityTraits(const QWidget* view) {
    if (const TraitsSource* source = childOfKind<TraitsSource>(view)) {
        return source->traits();
    }
    // A never-set property reads 0, which is AccessibilityTraitNone.
    return view->property(kTraitsProperty).toUInt();
}

void setAccessibilityElementsHidden(View* view, bool hidden) {
    view->setProperty(kHiddenProperty, hidden);
}

bool accessibilityElementsHidden(const QWidget* view) {
    // Unset means shown: the property reads false.
    return view->property(kHiddenProperty).toBool();
}

void setAccessibilityLabelledBy(View* view, QWidget* label) {
    // Held through a QPointer so a label deleted later reads back as null rather than a dangling
    // pointer.
    view->setProperty(kLabelledByProperty, QVariant::fromValue(QPointer<QWidget>(label)));
}

QWidget* accessibilityLabelledBy(const QWidget* view) {
    return view->property(kLabelledByProperty).value<QPointer<QWidget>>().data();
}

void addAccessibilityCustomAction(View* view, const QString& name, std::function<void()> handler) {
    CustomActions* actions = childOfKind<CustomActions>(view);
    if (!actions) {
        // Created on the first action and parented to the view; later names are appended,
        // duplicates included.
        actions = new CustomActions(view);
    }
    actions->actions.append({name, std::move(handler)});
}

QList<AccessibilityCustomAction> accessibilityCustomActions(const View* view) {
    const CustomActions* actions = childOfKind<CustomActions>(view);
    // A view without actions gets an empty list; callers receive a copy.
    return actions ? actions->actions : QList<AccessibilityCustomAction>();
}

} // namespace ui
