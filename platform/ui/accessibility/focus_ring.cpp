/*
 * Draws a focus outline over one view at a time, using a single shared widget that moves into
 * whichever view it marks. showOn creates the widget lazily through the static pointer from
 * shared() and hands the target to follow(). follow() reparents the widget, sizes it to the ringed
 * area and watches the new view's events, so that a resize resizes the ring and a new child does
 * not cover it. shownOn reports the marked view only while the ring is visible. paintEvent strokes
 * the ring and then a halo just inside it, following the view's corner radius where that radius
 * shows.
 */
#include "platform/ui/accessibility/focus_ring.h"

#include "platform/ui/accessibility/accessibility_style.h"
#include "platform/ui/core/view.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

FocusRing::FocusRing() {
    // Clicks go to the view underneath, and the ring never takes the focus, so showing it changes
    // no focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QPointer<FocusRing>& FocusRing::shared() {
    // The QPointer turns null when the ring is deleted along with the view it was parented into;
    // the next showOn then builds a new one.
    static QPointer<FocusRing> ring;
    return ring;
}

void FocusRing::showOn(View* view, const QRectF& area) {
    QPointer<FocusRing>& ring = shared();
    if (!view) {
        // Taking the ring away when none exists creates nothing.
        if (ring) {
            ring->follow(nullptr, {});
        }
        return;
    }
    // The ring lives inside the view it marks, so it moves, scrolls and goes away with it.
    if (!ring) {
        ring = new FocusRing();
    }
    ring->follow(view, area);
}

View* FocusRing::shownOn() {
    const QPointer<FocusRing>& ring = shared();
    // isVisible is also false while any ancestor is hidden, so a marked view that has been hidden
    // reports nullptr.
    return ring && ring->isVisible() ? ring->_view.data() : nullptr;
}

QRect FocusRing::ringedRect() const {
    // toAlignedRect rounds outward to whole pixels, so (0.5, 0.5, 10×10) becomes (0, 0, 11×11).
    return _area.isEmpty() ? _view->rect() : _area.toAlignedRect();
}

void FocusRing::follow(View* view, const QRectF& area) {
    // The old view's filter must go before _view is overwritten, or its Resize and ChildAdded
    // events would keep moving this ring.
    if (_view) {
        _view->removeEventFilter(this);
    }
    _view = view;
    _area = area;
    if (!view) {
        hide();
        return;
    }
    // setParent hides the widget, which is why show() comes last; the geometry must also be set
    // after it, because it is in the parent's coordinates.
    setParent(view);
    setGeometry(ringedRect());
    view->installEventFilter(this);
    raise();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view) {
        if (event->type() == QEvent::Resize) {
            setGeometry(ringedRect());
        } else if (event->type() == QEvent::ChildAdded) {
            // A child added later would stack above the ring, so the ring is raised again.
            raise();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent* /*event*/) {
    if (!_view) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The view shows its corner radius through its background colour or its clipping; a picture it
    // draws unclipped keeps its own corners.
    const QColor background = _view->backgroundColor();
    const bool rounded = _view->clipsToBounds() || (background.isValid() && background.alpha() > 0);
    const double cornerRadius = rounded ? _view->cornerRadius() : 0;
    const auto stroke = [&painter, this, cornerRadius](const QColor& color, double width, double inset) {
        painter.setPen(QPen(color, width));
        // The radius shrinks by the inset so each stroke stays concentric with the view's corner,
        // and it never goes below zero.
        const double radius = std::max(0.0, cornerRadius - inset);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
    };
    const double ring = AccessibilityStyle::kFocusRingWidth;
    const double halo = AccessibilityStyle::kFocusRingHaloWidth;
    // Each pen is centred at half its width inside the edge. With a ring width of 2 and a halo
    // width of 1, the ring covers 0–2 px and the halo covers 2–3 px inside the widget.
    stroke(AccessibilityStyle::focusRingColor(), ring, ring / 2);
    stroke(AccessibilityStyle::focusRingHaloColor(), halo, ring + halo / 2);
}

} // namespace ui
