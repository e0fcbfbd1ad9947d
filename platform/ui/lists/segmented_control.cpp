/*
 * Draws a row of titled segments inside a rounded, tinted outline and turns a left-button release
 * on a segment into a selection. Each segment has a natural width, either set by hand or measured
 * from its title; their sum is the control's intrinsic width. When the bounds are wider or
 * narrower than that sum, segmentRects scales every segment by the same factor, and both painting
 * and hit testing use those rects. A selection changed by a tap sends ValueChanged, while one set
 * from code only repaints.
 */
#include "platform/ui/lists/segmented_control.h"

#include "platform/ui/lists/lists_style.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace ui {

namespace {

constexpr double kCornerRadius = 4;
constexpr double kBorderWidth = 1;

} // namespace

SegmentedControl::SegmentedControl(const QStringList& items)
    : _titles(items)
    , _tintColor(ListsStyle::tintColor()) {
    // Every width starts at 0, which means "size to the title"; `_widths` gets one entry per title
    // here and nowhere else.
    for (qsizetype i = 0; i < items.size(); ++i) {
        _widths.append(0);
    }
    // The font is set before the intrinsic size is taken, because title widths are measured with
    // it.
    setFont(ListsStyle::segmentFont());
    const QSizeF size = intrinsicContentSize();
    setFrame({0, 0, size.width(), size.height()});
}

void SegmentedControl::setTitleForSegmentAtIndex(const QString& title, int index) {
    if (index >= 0 && index < _titles.size()) {
        _titles[index] = title;
        invalidateIntrinsicContentSize();
        update();
    }
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    // An index out of range clears the selection instead of being kept.
    _selected = index >= 0 && index < _titles.size() ? index : kNoSegment;
    update();
}

void SegmentedControl::setTintColor(const QColor& color) {
    _tintColor = color;
    update();
}

void SegmentedControl::setWidthForSegmentAtIndex(double width, int index) {
    if (index >= 0 && index < _widths.size()) {
        _widths[index] = std::max(0.0, width);
        invalidateIntrinsicContentSize();
        update();
    }
}

double SegmentedControl::widthForSegmentAtIndex(int index) const {
    if (index < 0 || index >= _titles.size()) {
        return 0;
    }
    // A width set by hand wins; otherwise the title's advance plus padding on both sides is used.
    if (_widths[index] > 0) {
        return _widths[index];
    }
    return QFontMetricsF(font()).horizontalAdvance(_titles[index]) + 2 * ListsStyle::kSegmentPadding;
}

QSizeF SegmentedControl::intrinsicContentSize() const {
    double width = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        width += widthForSegmentAtIndex(i);
    }
    return {width, ListsStyle::kSegmentHeight};
}

// Segments share out the bounds in proportion to their widths.
QList<QRectF> SegmentedControl::segmentRects() const {
    QList<QRectF> rects;
    const double natural = intrinsicContentSize().width();
    // The bounds are shared out by ratio: with natural widths 40 and 60 and bounds 150 wide, scale
    // is 1.5 and the segments get 60 and 90. With no natural width every segment gets 0.
    const double scale = natural > 0 ? bounds().width() / natural : 0;
    double left = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        const double width = widthForSegmentAtIndex(i) * scale;
        rects.append({left, 0, width, bounds().height()});
        left += width;
    }
    return rects;
}

void SegmentedControl::drawRect(QPainter& painter, const QRectF& /*rect*/) {
    // The half-point inset puts the one-point border on pixel centres, so it stays crisp and
    // inside the bounds.
    const QRectF outline = QRectF(QPointF(), bounds().size()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(outline, kCornerRadius, kCornerRadius);
    const QList<QRectF> rects = segmentRects();
    painter.save();
    // Clipping to the rounded shape keeps the selected fill from spilling past the corners of the
    // end segments.
    painter.setClipPath(shape);
    if (_selected != kNoSegment) {
        painter.fillRect(rects[_selected], _tintColor);
    }
    painter.restore();
    painter.setPen(QPen(_tintColor, kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.setFont(font());
    for (int i = 0; i < rects.size(); ++i) {
        // A divider is drawn on the left edge of each segment except the first, so the outline
        // stays the only edge at the ends.
        if (i > 0) {
            painter.setPen(QPen(_tintColor, kBorderWidth));
            painter.drawLine(rects[i].topLeft(), rects[i].bottomLeft());
        }
        painter.setPen(i == _selected ? ListsStyle::selectedSegmentTextColor() : _tintColor);
        painter.drawText(rects[i], Qt::AlignCenter, _titles[i]);
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    int tapped = kNoSegment;
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        const QList<QRectF> rects = segmentRects();
        for (int i = 0; i < rects.size(); ++i) {
            // Adjacent rects share an edge, so a release exactly on a divider goes to the later
            // segment.
            if (rects[i].contains(event->position())) {
                tapped = i;
            }
        }
    }
    Control::mouseReleaseEvent(event);
    // The new index is set before the action is sent, so handlers read the tapped segment. A tap
    // on the segment already selected sends nothing.
    if (tapped != kNoSegment && tapped != _selected && isEnabled()) {
        setSelectedSegmentIndex(tapped);
        sendActionsForControlEvents(ControlEventValueChanged);
    }
}

} // namespace ui
