#include "platform/ui/accessibility/view_accessible.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/accessibility/focus_ring.h"
#include "platform/ui/accessibility/tap.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/view.h"

#include <QWidget>
#include <algorithm>

namespace ui {

ViewAccessible::ViewAccessible(QWidget* widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role) {}

// A view becomes a window when shown without a superview, and stops being one when added to one.
QAccessible::Role ViewAccessible::role() const {
    if (widget()->isWindow()) {
        return QAccessible::Window;
    }
    return (accessibilityTraits(widget()) & AccessibilityTraitButton) != 0 ? QAccessible::PushButton
                                                                           : QAccessibleWidget::role();
}

QString ViewAccessible::shownName() const {
    return isPressable() || !customActions().isEmpty() ? shownTexts() : QString();
}

QString ViewAccessible::shownTexts() const {
    QStringList texts;
    for (const Label* label : widget()->findChildren<Label*>()) {
        if (label->isVisibleTo(widget()) && !label->text().trimmed().isEmpty()) {
            texts << label->accessibleText();
        }
    }
    return texts.join(QStringLiteral(", "));
}

QString ViewAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name:
        if (const QString label = accessibilityLabel(widget()); !label.isEmpty()) {
            return label;
        }
        return widget()->accessibleName().isEmpty() ? shownName() : widget()->accessibleName();
    case QAccessible::Value:
        return shownValue();
    default:
        return QAccessibleWidget::text(type);
    }
}

// A recogniser acts only on a view that takes touches.
bool ViewAccessible::isPressable() const {
    const auto* view = qobject_cast<const View*>(widget());
    if (!view || !view->isUserInteractionEnabled()) {
        return false;
    }
    const auto recognizers = view->findChildren<TapGestureRecognizer*>(Qt::FindDirectChildrenOnly);
    return std::any_of(recognizers.begin(), recognizers.end(),
                       [view](const TapGestureRecognizer* recognizer) {
                           return recognizer->isEnabled() && recognizer->view() == view;
                       });
}

void ViewAccessible::press() {
    deliverTap(widget());
}

QList<AccessibilityCustomAction> ViewAccessible::customActions() const {
    const auto* view = qobject_cast<const View*>(widget());
    return view && view->isEnabled() ? accessibilityCustomActions(view) : QList<AccessibilityCustomAction>();
}

QStringList ViewAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled() && isPressable()) {
        names << pressAction();
    }
    for (const AccessibilityCustomAction& action : customActions()) {
        names << action.name;
    }
    return names + QAccessibleWidget::actionNames();
}

void ViewAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        if (widget()->isEnabled() && isPressable()) {
            press();
        }
        return;
    }
    for (const AccessibilityCustomAction& action : customActions()) {
        if (action.name == actionName) {
            action.handler();
            return;
        }
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList ViewAccessible::withToggleAction(QStringList names) {
    if (names.contains(pressAction())) {
        names.prepend(toggleAction());
    }
    return names;
}

QString ViewAccessible::pressingFor(const QString& actionName) {
    return actionName == toggleAction() ? pressAction() : actionName;
}

// The keyboard's focus ring only draws over the view it marks.
bool ViewAccessible::exposesChildWidget(const QWidget* child) const {
    return !child->isWindow() && !qobject_cast<const FocusRing*>(child);
}

QList<QAccessibleInterface*> ViewAccessible::children() const {
    QList<QAccessibleInterface*> result;
    for (QObject* object : widget()->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || !exposesChildWidget(child)) {
            continue;
        }
        if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(child)) {
            result << accessible;
        }
    }
    return result + drawnItems();
}

int ViewAccessible::childCount() const {
    return int(children().size());
}

QAccessibleInterface* ViewAccessible::child(int index) const {
    return children().value(index);
}

int ViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return int(children().indexOf(const_cast<QAccessibleInterface*>(child)));
}

} // namespace ui
