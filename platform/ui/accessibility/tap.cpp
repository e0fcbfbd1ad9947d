#include "platform/ui/accessibility/tap.h"

#include "platform/ui/accessibility/covered.h"
#include "platform/ui/accessibility/focus_moves.h"
#include "platform/ui/core/view.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <optional>

namespace ui {

namespace {

// How finely a view is searched for a point a touch reaches, in points.
constexpr double kSearchStep = 4;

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
View* owningView(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* view = qobject_cast<const View*>(widget)) {
            return const_cast<View*>(view);
        }
    }
    return nullptr;
}

// The part of `target` its superviews and its window let show, in its own coordinates.
QRectF shownPart(const QWidget* target) {
    const QWidget* window = target->window();
    return QRectF((shownRect(target) & window->rect()).translated(-target->mapTo(window, QPoint())));
}

// The point of `target` (in its coordinates) a touch reaches nearest its centre, if any.
std::optional<QPointF> reachablePoint(const QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    const QRectF shown = shownPart(target);
    if (shown.contains(centre) && tapReaches(target, centre)) {
        return centre;
    }
    QList<QPointF> points;
    for (double y = shown.top() + kSearchStep / 2; y < shown.bottom(); y += kSearchStep) {
        for (double x = shown.left() + kSearchStep / 2; x < shown.right(); x += kSearchStep) {
            points.append({x, y});
        }
    }
    std::sort(points.begin(), points.end(), [&centre](const QPointF& a, const QPointF& b) {
        return std::hypot(a.x() - centre.x(), a.y() - centre.y()) <
               std::hypot(b.x() - centre.x(), b.y() - centre.y());
    });
    const auto found = std::find_if(points.begin(), points.end(),
                                    [target](const QPointF& point) { return tapReaches(target, point); });
    return found == points.end() ? std::nullopt : std::optional<QPointF>(*found);
}

} // namespace

// What covers a target: an alert, an action sheet, a progress overlay, a bar.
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

void pressView(QWidget* target) {
    if (View* view = owningView(target)) {
        scrollIntoSight(view, false);
    }
    if (const std::optional<QPointF> point = reachablePoint(target)) {
        deliverTap(target, *point);
    }
}

} // namespace ui
