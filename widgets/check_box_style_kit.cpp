/*
 * Paints both check box looks through one drawBox routine. The two kits differ only in the colour
 * they pass, and the empty and checked calls differ only in whether the tick is drawn. drawBox
 * saves and restores the painter, so the caller's pen and brush survive.
 */
#include "widgets/check_box_style_kit.h"

#include "widgets/widget_style.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kMargin = 2;
constexpr double kCornerRadius = 3;
constexpr double kLineWidth = 1;
// The check mark's three points, as fractions of the frame.
constexpr QPointF kTickStart{0.26667, 0.53333};
constexpr QPointF kTickBottom{0.46933, 0.83333};
constexpr QPointF kTickEnd{0.83333, 0.23333};

// Maps a fraction of the frame to a point, e.g. kTickStart in a 30×30 frame at (0,0) lands at
// about (8, 16).
QPointF pointInFrame(const QRectF& frame, const QPointF& fraction) {
    return {frame.x() + fraction.x() * frame.width(), frame.y() + fraction.y() * frame.height()};
}
} // namespace

void CheckBoxStyleKit::drawBox(QPainter& painter, const QRectF& frame, const QColor& color, bool checked) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Inset by kMargin on every side: a 30×30 frame gives a 26×26 square with 3-point corners.
    painter.drawRoundedRect(frame.adjusted(kMargin, kMargin, -kMargin, -kMargin), kCornerRadius,
                            kCornerRadius);
    if (checked) {
        // The tick is placed on the whole frame, not the inset square, and is stroked with the
        // same pen and no brush, so it is never filled.
        QPainterPath tick(pointInFrame(frame, kTickStart));
        tick.lineTo(pointInFrame(frame, kTickBottom));
        tick.lineTo(pointInFrame(frame, kTickEnd));
        painter.drawPath(tick);
    }
    painter.restore();
}

void CheckBoxStyleKit::drawCheckBoxEmptyWithFrame(QPainter& painter, const QRectF& frame) {
    drawBox(painter, frame, WidgetStyle::checkBoxGray(), false);
}

void CheckBoxStyleKit::drawCheckBoxCheckedWithFrame(QPainter& painter, const QRectF& frame) {
    drawBox(painter, frame, WidgetStyle::checkBoxGray(), true);
}

void CheckBoxOrangeStyleKit::drawCheckBoxEmptyWithFrame(QPainter& painter, const QRectF& frame) {
    drawBox(painter, frame, WidgetStyle::orange(), false);
}

void CheckBoxOrangeStyleKit::drawCheckBoxCheckedWithFrame(QPainter& painter, const QRectF& frame) {
    drawBox(painter, frame, WidgetStyle::orange(), true);
}
