/*
 * A spinner driven by a repeating timer: each tick moves a step counter on by one spoke and asks
 * for a repaint, and drawRect draws the spokes only while the timer runs, so a stopped indicator
 * shows just its background. Starting or stopping twice does nothing the second time, and a
 * repaint is asked only when the state changes. drawSpokes is static and takes the step as an
 * argument, so the same wheel can be painted without an indicator.
 */
#include "platform/ui/controls/activity_indicator_view.h"

#include "platform/ui/controls/color.h"

#include <QPainter>
#include <QTimer>
#include <cmath>

namespace ui {

namespace {

constexpr int kSpokes = 12;
constexpr double kSpokeInner = 9;
constexpr double kSpokeOuter = 18;
constexpr double kSpokeWidth = 3;
constexpr int kSpinIntervalMs = 80;

} // namespace

ActivityIndicatorView::ActivityIndicatorView(const QRectF& frame)
    : View(frame)
    , _spin(new QTimer(this)) {
    _spin->setInterval(kSpinIntervalMs);
    connect(_spin, &QTimer::timeout, this, [this] {
        // The modulo keeps the step in 0 to 11: after 11 comes 0.
        _step = (_step + 1) % kSpokes;
        update();
    });
}

void ActivityIndicatorView::startAnimating() {
    if (!_spin->isActive()) {
        _spin->start();
        update();
    }
}

void ActivityIndicatorView::stopAnimating() {
    if (_spin->isActive()) {
        _spin->stop();
        update();
    }
}

bool ActivityIndicatorView::isAnimating() const {
    return _spin->isActive();
}

void ActivityIndicatorView::drawSpokes(QPainter& painter, const QPointF& centre, int step) {
    // Saved and restored so that the translation does not stay on the caller's painter.
    painter.save();
    painter.translate(centre);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // The spoke at the current step is brightest; the ones behind it fade.
        const int age = (step - spoke + kSpokes) % kSpokes;
        QColor color = Color::whiteColor();
        color.setAlphaF(float(1.0 - 0.75 * age / kSpokes));
        painter.setPen(QPen(color, kSpokeWidth, Qt::SolidLine, Qt::RoundCap));
        const double angle = 2 * M_PI * spoke / kSpokes;
        painter.drawLine(QPointF(std::cos(angle) * kSpokeInner, std::sin(angle) * kSpokeInner),
                         QPointF(std::cos(angle) * kSpokeOuter, std::sin(angle) * kSpokeOuter));
    }
    painter.restore();
}

void ActivityIndicatorView::drawRect(QPainter& painter, const QRectF& rect) {
    View::drawRect(painter, rect);
    if (isAnimating()) {
        drawSpokes(painter, bounds().center(), _step);
    }
}

} // namespace ui
