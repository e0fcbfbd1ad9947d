#include "platform/ui/accessibility/tap.h"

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

} // namespace

void deliverTap(QWidget* target, const QPointF& point) {
    const QPointer<QWidget> alive(target);
    if (send(alive, QEvent::MouseButtonPress, point, Qt::LeftButton)) {
        send(alive, QEvent::MouseButtonRelease, point, Qt::NoButton);
    }
}

void deliverTap(QWidget* target) {
    deliverTap(target, QRectF(target->rect()).center());
}

} // namespace ui
