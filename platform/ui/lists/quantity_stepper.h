#pragma once

#include "platform/ui/core/view.h"

#include <QColor>
#include <functional>

namespace ui {

class Button;
class Label;

// A "-" button, the count and a "+" button. A tap moves the value a step within its bounds (a tap at a
// bound does nothing) and runs the value-changed callback, which writes the count into the label;
// setup() runs the callback once more for the first value. Its border is the view's own.
class QuantityStepper : public View {
    Q_OBJECT

public:
    using ValueChanged = std::function<void(QuantityStepper* stepper, double value)>;

    static constexpr double kDefaultWidth = 70;
    static constexpr double kDefaultHeight = 20;

    explicit QuantityStepper(const QRectF& frame = {0, 0, kDefaultWidth, kDefaultHeight});

    [[nodiscard]] double value() const { return _value; }
    void setValue(double value);
    [[nodiscard]] double minimum() const { return _minimum; }
    void setMinimum(double minimum) { _minimum = minimum; }
    [[nodiscard]] double maximum() const { return _maximum; }
    void setMaximum(double maximum) { _maximum = maximum; }
    [[nodiscard]] double stepValue() const { return _stepValue; }
    void setStepValue(double step) { _stepValue = step; }

    [[nodiscard]] Label* countLabel() const { return _countLabel; }
    [[nodiscard]] Button* decrementButton() const { return _decrementButton; }
    [[nodiscard]] Button* incrementButton() const { return _incrementButton; }
    void setLabelTextColor(const QColor& color);
    void setButtonTitleColorForState(const QColor& color, unsigned state);
    [[nodiscard]] double buttonWidth() const { return _buttonWidth; }
    void setButtonWidth(double width);

    [[nodiscard]] const ValueChanged& valueChangedCallback() const { return _valueChanged; }
    // The default callback writes the value into the count label.
    void setValueChangedCallback(ValueChanged callback) { _valueChanged = std::move(callback); }
    // Runs the callback for the current value.
    void setup();

    void layoutSubviews() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(double delta);
    void layoutParts();

    double _value = 0;
    double _minimum = 0;
    double _maximum = 100;
    double _stepValue = 1;
    double _buttonWidth = 20;
    Label* _countLabel;
    Button* _decrementButton;
    Button* _incrementButton;
    ValueChanged _valueChanged;
};

} // namespace ui
