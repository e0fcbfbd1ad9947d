#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Draws check boxes: a rounded square 2 points inside the frame and, when ticked, a check mark;
// both scale with the frame.
class CheckBoxStyleKit {
public:
    static void drawCheckBoxEmptyWithFrame(QPainter& painter, const QRectF& frame);
    static void drawCheckBoxCheckedWithFrame(QPainter& painter, const QRectF& frame);

protected:
    static void drawBox(QPainter& painter, const QRectF& frame, const QColor& color, bool checked);
};

// The same check box in the platform's orange.
class CheckBoxOrangeStyleKit : public CheckBoxStyleKit {
public:
    static void drawCheckBoxEmptyWithFrame(QPainter& painter, const QRectF& frame);
    static void drawCheckBoxCheckedWithFrame(QPainter& painter, const QRectF& frame);
};
