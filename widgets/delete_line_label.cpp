/*
 * Adds an optional strike line to the label. The flag drives both the drawing, where the line is
 * painted before the label's own text, and the accessible name, which wraps the shown text in the
 * original-price phrase.
 */
#include "widgets/delete_line_label.h"

#include "widgets/widget_style.h"

#include <QPainter>

namespace {
constexpr double kLineWidth = 1;
constexpr auto kOriginalPrice = "原价%1";
} // namespace

DeleteLineLabel::DeleteLineLabel(const QRectF& frame)
    : ui::Label(frame) {}

void DeleteLineLabel::setIsWithDeleteLine(bool isWithDeleteLine) {
    _isWithDeleteLine = isWithDeleteLine;
    setAccessibleName(accessibleText());
}

QString DeleteLineLabel::accessibleText() const {
    const QString shown = ui::Label::accessibleText();
    // Empty text stays empty rather than becoming the bare phrase.
    return _isWithDeleteLine && !shown.isEmpty() ? QString::fromUtf8(kOriginalPrice).arg(shown) : shown;
}

void DeleteLineLabel::drawRect(QPainter& painter, const QRectF& rect) {
    if (_isWithDeleteLine) {
        const QRectF area = bounds();
        const double y = (area.height() - area.y()) / 2;
        painter.save();
        painter.setPen(QPen(WidgetStyle::strikeThroughGray(), kLineWidth));
        painter.drawLine(QPointF(area.x(), y), QPointF(area.x() + area.width(), y));
        painter.restore();
    }
    ui::Label::drawRect(painter, rect);
}
