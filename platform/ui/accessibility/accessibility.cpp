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

// A view's custom actions live in a child object, so they go with the view.
class CustomActions : public QObject {
public:
    explicit CustomActions(View* view)
        : QObject(view) {}

    static CustomActions* of(const View* view) {
        for (QObject* child : view->children()) {
            if (auto* actions = dynamic_cast<CustomActions*>(child)) {
                return actions;
            }
        }
        return nullptr;
    }

    QList<AccessibilityCustomAction> actions;
};

} // namespace

void installAccessibility() {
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
    view->setAccessibleDescription(hint);
}

void setAccessibilityTraits(View* view, unsigned traits) {
    view->setProperty(kTraitsProperty, traits);
}

unsigned accessibilityTraits(const QWidget* view) {
    return view->property(kTraitsProperty).toUInt();
}

void setAccessibilityElementsHidden(View* view, bool hidden) {
    view->setProperty(kHiddenProperty, hidden);
}

bool accessibilityElementsHidden(const QWidget* view) {
    return view->property(kHiddenProperty).toBool();
}

void setAccessibilityLabelledBy(View* view, QWidget* label) {
    view->setProperty(kLabelledByProperty, QVariant::fromValue(QPointer<QWidget>(label)));
}

QWidget* accessibilityLabelledBy(const QWidget* view) {
    return view->property(kLabelledByProperty).value<QPointer<QWidget>>().data();
}

void addAccessibilityCustomAction(View* view, const QString& name, std::function<void()> handler) {
    CustomActions* actions = CustomActions::of(view);
    if (!actions) {
        actions = new CustomActions(view);
    }
    actions->actions.append({name, std::move(handler)});
}

QList<AccessibilityCustomAction> accessibilityCustomActions(const View* view) {
    const CustomActions* actions = CustomActions::of(view);
    return actions ? actions->actions : QList<AccessibilityCustomAction>();
}

} // namespace ui
