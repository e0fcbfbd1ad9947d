#include "orders/input_security_view.h"

#include "orders/orders_style.h"
#include "platform/foundation/dispatch.h"
#include "platform/ui/accessibility/accessibility.h"

#include <QLineEdit>
#include <QThread>

namespace {

constexpr double kBoxCornerRadius = 5;
constexpr auto kFieldName = "支付密码";
constexpr double kBoxBorderWidth = 1;
constexpr double kSeparatorWidth = 1;
constexpr double kSeparatorHeight = 50;
constexpr double kDotSide = 10;
constexpr double kDotLeftOfCentre = 4;
constexpr double kDotTopRatio = 0.43;

} // namespace

// The field and the box lie at the frame's origin inside the view as well; the view reaches to the
// box's far corner, since a view shows nothing of its subviews beyond its own bounds.
InputSecurityView::InputSecurityView(const QRectF& frame)
    : ui::View(QRectF(frame.topLeft(), QSizeF(frame.right(), frame.bottom()))) {
    setupMaskviewWithFram(frame);
}

void InputSecurityView::setupMaskviewWithFram(const QRectF& frame) {
    auto* field = new ui::TextField(frame);
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    field->setSecureTextEntry(true);
    ui::setAccessibilityLabel(field, QString::fromUtf8(kFieldName));
    field->editor()->setInputMethodHints(field->editor()->inputMethodHints() | Qt::ImhSensitiveData |
                                         Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    field->setDelegate(this);
    field->addActionForControlEvents(
        [this] {
            if (_inputTextField) {
                textfieldChanged(_inputTextField);
            }
        },
        ui::ControlEventEditingChanged);
    _inputTextField = field;
    addSubview(field);

    auto* box = new ui::View(frame);
    box->setCornerRadius(kBoxCornerRadius);
    box->setBorderWidth(kBoxBorderWidth);
    box->setBorderColor(OrdersStyle::padLineGray());
    box->setBackgroundColor(OrdersStyle::white());
    box->setClipsToBounds(true);
    // Touches and the keyboard reach the field through the box: it is the pad's way to type.
    box->setUserInteractionEnabled(false);
    addSubview(box);
    for (int i = 1; i < kPasswordLength; ++i) {
        auto* separator =
            new ui::View(QRectF(i * frame.width() / kPasswordLength, 0, kSeparatorWidth, kSeparatorHeight));
        separator->setBackgroundColor(OrdersStyle::padLineGray());
        box->addSubview(separator);
    }
    _inputMaskview = box;
    field->becomeFirstResponder();
}

void InputSecurityView::clear() {
    if (_inputTextField) {
        _inputTextField->setText(QString());
        textfieldChanged(_inputTextField);
    }
}

bool InputSecurityView::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* textField,
                                                                                ui::TextRange range,
                                                                                const QString& string) {
    if (textField != _inputTextField || string.isEmpty()) {
        return true;
    }
    return textField->text().size() - range.length + string.size() <= kPasswordLength;
}

// Dots follow the field's length, however many digits one change added or removed.
void InputSecurityView::textfieldChanged(ui::TextField* textField) {
    // Setting the text anew leaves the field no undo history of the digits.
    textField->setText(textField->text());
    const qint64 length = textField->text().size();
    if (_passwordFlagIndex > length) {
        const QList<ui::View*> shown = _inputMaskview->subviews();
        for (qint64 i = 0; i < _passwordFlagIndex - length; ++i) {
            ui::View* dot = shown.at(shown.size() - 1 - i);
            dot->removeFromSuperview();
            delete dot;
        }
        _passwordFlagIndex = length;
        return;
    }
    if (length > kPasswordLength) {
        return;
    }
    for (qint64 digit = _passwordFlagIndex + 1; digit <= length; ++digit) {
        addDot(int(digit));
    }
    _passwordFlagIndex = length;
    if (_passwordFlagIndex == kPasswordLength) {
        scheduleReport();
    }
}

void InputSecurityView::addDot(int digit) {
    const QRectF box = _inputMaskview->frame();
    const double cell = box.width() / kPasswordLength;
    auto* dot = new ui::View(QRectF((digit - 1) * cell + cell / 2 - kDotLeftOfCentre,
                                    box.height() * kDotTopRatio, kDotSide, kDotSide));
    dot->setBackgroundColor(OrdersStyle::padDot());
    dot->setCornerRadius(kDotSide / 2);
    _inputMaskview->addSubview(dot);
}

void InputSecurityView::scheduleReport() {
    const QPointer<InputSecurityView> self(this);
    foundation::dispatchBackground([self] {
        QThread::msleep(kReportDelayMs);
        foundation::dispatchMain([self] {
            if (self) {
                self->report();
            }
        });
    });
}

// A digit deleted during the wait leaves nothing to report; the next sixth digit reports again.
void InputSecurityView::report() {
    if (!_inputTextField || _inputTextField->text().size() != kPasswordLength) {
        return;
    }
    if (inputSecuriytViewDelegate* delegate = _delegate.get()) {
        delegate->inputSecurityDidFinished(_inputTextField->text());
    }
}
