#include "platform/ui/accessibility/focus_ring.h"

#include "platform/ui/accessibility/accessibility_style.h"
#include "platform/ui/core/view.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>

namespace ui {

FocusRing::FocusRing() {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QPointer<FocusRing>& FocusRing::shared() {
    static QPointer<FocusRing> ring;
    return ring;
}

void FocusRing::showOn(View* view) {
    QPointer<FocusRing>& ring = shared();
    if (!view) {
        if (ring) {
            ring->follow(nullptr);
        }
        return;
    }
    // The ring lives inside the view it marks, so it moves, scrolls and goes away with it.
    if (!ring) {
        ring = new FocusRing();
    }
    ring->follow(view);
}

View* FocusRing::shownOn() {
    const QPointer<FocusRing>& ring = shared();
    return ring && ring->isVisible() ? ring->_view.data() : nullptr;
}

void FocusRing::follow(View* view) {
    if (_view) {
        _view->removeEventFilter(this);
    }
    _view = view;
    if (!view) {
        hide();
        return;
    }
    setParent(view);
    setGeometry(view->rect());
    view->installEventFilter(this);
    raise();
    show();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _view) {
        if (event->type() == QEvent::Resize) {
            setGeometry(_view->rect());
        } else if (event->type() == QEvent::ChildAdded) {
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
    painter.setPen(QPen(AccessibilityStyle::focusRingColor(), AccessibilityStyle::kFocusRingWidth));
    painter.setBrush(Qt::NoBrush);
    const double inset = AccessibilityStyle::kFocusRingWidth / 2;
    const double radius = std::max(0.0, _view->cornerRadius() - inset);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

} // namespace ui
