/*
 * Draws the inherited check box through the orange style kit, picking the checked or the empty
 * picture by the state it is asked to draw.
 */
#include "widgets/orange_check_box.h"

#include "widgets/check_box_style_kit.h"

OrangeCheckBox::OrangeCheckBox(const QRectF& frame)
    : CheckBox(frame) {}

void OrangeCheckBox::drawCheckBox(QPainter& painter, const QRectF& frame, bool checked) {
    if (checked) {
        CheckBoxOrangeStyleKit::drawCheckBoxCheckedWithFrame(painter, frame);
    } else {
        CheckBoxOrangeStyleKit::drawCheckBoxEmptyWithFrame(painter, frame);
    }
}
