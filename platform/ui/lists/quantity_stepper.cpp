/*
 * Builds a stepper from a decrement button, a centred count label and an increment button, laid
 * side by side across the view's frame. Button taps call step with minus or plus the step value.
 * step moves the value only when the result stays within the minimum and maximum, then runs the
 * value-changed callback. setValue clamps but runs no callback, so the label shows a value only
 * after setup or a step. Layout is redone whenever the frame, the subviews or the button width
 * change.
 */
#include "platform/ui/lists/quantity_stepper.h"

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"

namespace ui {

QuantityStepper::QuantityStepper(const QRectF& frame)
    : View(frame)
    , _countLabel(new Label)
    , _decrementButton(new Button)
    , _incrementButton(new Button)
    , _valueChanged([](QuantityStepper* stepper, double value) {
        stepper->countLabel()->setText(QString::number(value));
    }) {
    _countLabel->setTextAlignment(TextAlignment::Center);
    _decrementButton->setTitleForState(QStringLiteral("-"), ControlStateNormal);
    _incrementButton->setTitleForState(QStringLiteral("+"), ControlStateNormal);
    _decrementButton->addActionForControlEvents([this] { step(-_stepValue); }, ControlEventTouchUpInside);
    _incrementButton->addActionForControlEvents([this] { step(_stepValue); }, ControlEventTouchUpInside);
    for (View* part : {static_cast<View*>(_decrementButton), static_cast<View*>(_countLabel),
                       static_cast<View*>(_incrementButton)}) {
        addSubview(part);
    }
    layoutParts();
}

void QuantityStepper::setValue(double value) {
    _value = std::clamp(value, _minimum, _maximum);
}

void QuantityStepper::step(double delta) {
    // A step that would cross a bound is dropped whole rather than clamped: with range 0 to 100
    // and step 3, a value of 98 stays at 98 because 101 is out of range.
    const double next = _value + delta;
    if (next < _minimum || next > _maximum) {
        return;
    }
    _value = next;
    if (_valueChanged) {
        _valueChanged(this, _value);
    }
}

void QuantityStepper::setup() {
    if (_valueChanged) {
        _valueChanged(this, _value);
    }
}

void QuantityStepper::setLabelTextColor(const QColor& color) {
    _countLabel->setTextColor(color);
}

void QuantityStepper::setButtonTitleColorForState(const QColor& color, unsigned state) {
    _decrementButton->setTitleColorForState(color, state);
    _incrementButton->setTitleColorForState(color, state);
}

void QuantityStepper::setButtonWidth(double width) {
    _buttonWidth = width;
    layoutParts();
}

void QuantityStepper::layoutParts() {
    const QSizeF size = frame().size();
    // Each button gets the set width, but never more than half the view: in the default 70 by 20
    // frame the buttons are 20 wide and the label 30, while in a 30-wide view both buttons shrink
    // to 15 and the label to zero.
    const double button = std::min(_buttonWidth, size.width() / 2);
    _decrementButton->setFrame({0, 0, button, size.height()});
    _countLabel->setFrame({button, 0, size.width() - 2 * button, size.height()});
    _incrementButton->setFrame({size.width() - button, 0, button, size.height()});
}

void QuantityStepper::layoutSubviews() {
    View::layoutSubviews();
    layoutParts();
}

void QuantityStepper::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    layoutParts();
}

} // namespace ui
