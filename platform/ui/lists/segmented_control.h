#pragma once

#include "platform/ui/controls/control.h"

#include <QColor>
#include <QList>
#include <QStringList>

namespace ui {

// A row of titled segments, one of them selected; a tap on another selects it and sends ValueChanged.
// Works as a navigation bar's title view too.
class SegmentedControl : public Control {
    Q_OBJECT

public:
    static constexpr int kNoSegment = -1;

    explicit SegmentedControl(const QStringList& items = {});

    [[nodiscard]] int numberOfSegments() const { return int(_titles.size()); }
    [[nodiscard]] QString titleForSegmentAtIndex(int index) const { return _titles.value(index); }
    void setTitleForSegmentAtIndex(const QString& title, int index);
    [[nodiscard]] int selectedSegmentIndex() const { return _selected; }
    // From code: sends nothing.
    void setSelectedSegmentIndex(int index);
    [[nodiscard]] QColor tintColor() const { return _tintColor; }
    void setTintColor(const QColor& color);
    // 0 sizes the segment to its title.
    void setWidthForSegmentAtIndex(double width, int index);
    [[nodiscard]] double widthForSegmentAtIndex(int index) const;

    [[nodiscard]] QSizeF intrinsicContentSize() const override;

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QList<QRectF> segmentRects() const;

    QStringList _titles;
    QList<double> _widths;
    int _selected = kNoSegment;
    QColor _tintColor;
};

} // namespace ui
