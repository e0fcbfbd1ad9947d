/*
 * Covers a view with a dark rounded card holding a spinner, fading in and out through animate. A
 * timer advances the spinner for the overlay's whole life, repainting only the card. Overlays are
 * found again as direct subviews of the covered view. dismiss marks an overlay as hiding at once,
 * so lookups and counts skip it while it fades.
 */
#include "platform/ui/controls/progress_overlay.h"

#include "platform/ui/controls/activity_indicator_view.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/core/animation.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

constexpr double kFadeDuration = 0.3;
constexpr double kCardSide = 80;
constexpr double kCardCornerRadius = 10;
constexpr int kSpokes = 12;
constexpr int kSpinIntervalMs = 80;

QColor cardColor() {
    return Color::colorWithWhiteAlpha(0, 0.8);
}

} // namespace

ProgressOverlay::ProgressOverlay(const QRectF& frame)
    : View(frame)
    , _spin(new QTimer(this)) {
    _spin->setInterval(kSpinIntervalMs);
    connect(_spin, &QTimer::timeout, this, [this] {
        // Steps cycle from 0 to 11, one every 80 ms, so a full turn takes just under a second.
        _step = (_step + 1) % kSpokes;
        update(cardRect().toAlignedRect());
    });
    _spin->start();
}

ProgressOverlay* ProgressOverlay::showOnView(View* view, bool animated) {
    auto* overlay = new ProgressOverlay(view->bounds());
    // Sized to the view's bounds and stretching with them, so it keeps covering the view as it
    // resizes.
    overlay->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view->addSubview(overlay);
    if (animated) {
        overlay->setAlpha(0);
        // The fade block may run after the overlay is deleted; the guarded pointer then does
        // nothing.
        const QPointer<ProgressOverlay> shown(overlay);
        animate(kFadeDuration, [shown] {
            if (shown) {
                shown->setAlpha(1);
            }
        });
    }
    return overlay;
}

int ProgressOverlay::hideAllForView(View* view, bool animated) {
    const QList<ProgressOverlay*> overlays = overlaysForView(view);
    for (ProgressOverlay* overlay : overlays) {
        overlay->dismiss(animated);
    }
    return int(overlays.size());
}

QList<ProgressOverlay*> ProgressOverlay::overlaysForView(const View* view) {
    QList<ProgressOverlay*> overlays;
    for (View* subview : view->subviews()) {
        auto* overlay = qobject_cast<ProgressOverlay*>(subview);
        if (overlay && !overlay->_hiding) {
            overlays.append(overlay);
        }
    }
    return overlays;
}

void ProgressOverlay::dismiss(bool animated) {
    if (_hiding) {
        return;
    }
    // Set first, so a second call and overlaysForView both ignore this overlay while it fades.
    _hiding = true;
    const QPointer<ProgressOverlay> hiding(this);
    const auto remove = [hiding](bool /*finished*/) {
        if (hiding) {
            hiding->setHidden(true);
            // Hidden at once but deleted only when control returns to the event loop, so code
            // still handling the overlay keeps a live object.
            hiding->deleteLater();
        }
    };
    if (!animated) {
        remove(true);
        return;
    }
    animate(
        kFadeDuration,
        [hiding] {
            if (hiding) {
                hiding->setAlpha(0);
            }
        },
        remove);
}

QRectF ProgressOverlay::cardRect() const {
    QRectF card(0, 0, kCardSide, kCardSide);
    card.moveCenter(bounds().center());
    return card;
}

void ProgressOverlay::layoutSubviews() {
    // A new size moves the centred card, so the whole overlay repaints.
    View::layoutSubviews();
    update();
}

void ProgressOverlay::drawRect(QPainter& painter, const QRectF& rect) {
    View::drawRect(painter, rect);
    const QRectF card = cardRect();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(cardColor());
    painter.drawRoundedRect(card, kCardCornerRadius, kCardCornerRadius);
    painter.restore();
    ActivityIndicatorView::drawSpokes(painter, card.center(), _step);
}

// The covered view takes no touches while the overlay is up.
void ProgressOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}
void ProgressOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
void ProgressOverlay::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace ui
