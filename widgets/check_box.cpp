#include "widgets/check_box.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/color.h"
#include "widgets/check_box_style_kit.h"

#include <QAccessible>
#include <utility>

CheckBox::CheckBox(const QRectF& frame)
    : ui::Control(frame) {
    // Screen readers see a check box with its ticked state; pressing or toggling it is a tap.
    ui::installAccessibility();
    ui::setAccessibilityTraits(this, ui::AccessibilityTraitToggle);
    setBackgroundColor(ui::Color::clearColor());
    addActionForControlEvents([this] { handleImageCheck(); }, ui::ControlEventTouchUpInside);
}

void CheckBox::flipAtTouchDown() {
    _flippedAtTouchDown = true;
    flip();
}

void CheckBox::handleImageCheck() {
    if (!std::exchange(_flippedAtTouchDown, false)) {
        flip();
    }
}

// Every touch ends here, also one that left the box or became a drag.
void CheckBox::mouseReleaseEvent(QMouseEvent* event) {
    ui::Control::mouseReleaseEvent(event);
    _flippedAtTouchDown = false;
}

void CheckBox::flip() {
    setSelected(!isSelected());
    setNeedsDisplay();
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void CheckBox::drawRect(QPainter& painter, const QRectF& rect) {
    ui::Control::drawRect(painter, rect);
    drawCheckBox(painter, bounds(), isSelected());
}

void CheckBox::drawCheckBox(QPainter& painter, const QRectF& frame, bool checked) {
    if (checked) {
        CheckBoxStyleKit::drawCheckBoxCheckedWithFrame(painter, frame);
    } else {
        CheckBoxStyleKit::drawCheckBoxEmptyWithFrame(painter, frame);
    }
}
