#include "platform/ui/accessibility/tap.h"

#include "platform/ui/core/view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// Returns false when the target went away while handling the event.
bool send(const QPointer<QWidget>& target, QEvent::Type type, const QPointF& point,
          Qt::MouseButtons buttons) {
    if (!target) {
        return false;
    }
    const QPointF inWindow = target->mapTo(target->window(), point);
    const QPointF global = target->mapToGlobal(point);
    QMouseEvent event(type, point, inWindow, global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return true;
}

// The view that takes the touches aimed at `widget`: itself, or the view an inner widget belongs to.
const View* owningView(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* view = qobject_cast<const View*>(widget)) {
            return view;
        }
    }
    return nullptr;
}

} // namespace

// What covers a target: an alert, an action sheet, a progress overlay.
bool tapReaches(const QWidget* target, const QPointF& point) {
    auto* root = qobject_cast<View*>(target->window());
    const View* owner = owningView(target);
    if (!root || !owner) {
        return true;
    }
    const View* hit = root->hitTest(target->mapTo(root, point) + root->bounds().topLeft());
    return hit && (hit == owner || owner->isAncestorOf(hit));
}

void deliverTap(QWidget* target, const QPointF& point) {
    if (!tapReaches(target, point)) {
        return;
    }
    const QPointer<QWidget> alive(target);
    if (send(alive, QEvent::MouseButtonPress, point, Qt::LeftButton)) {
        send(alive, QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
}

void deliverTap(QWidget* target) {
    deliverTap(target, QRectF(target->rect()).center());
}

} // namespace ui
