#pragma once

#include "platform/ui/controls/text_field.h"
#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

#include <QPointer>

// Receives the six digits of the payment-password entry.
class inputSecuriytViewDelegate : public ui::Delegate {
public:
    virtual void inputSecurityDidFinished(const QString& text) = 0;
};

// The six-digit entry of the payment-password pad: a hidden number-pad field with secure entry,
// covered by a bordered box of six cells that shows one dot per digit. 0.3 seconds after the
// sixth digit it reports the digits, provided the field still holds six then.
class InputSecurityView : public ui::View, public ui::TextFieldDelegate {
    Q_OBJECT

public:
    static constexpr int kPasswordLength = 6;
    static constexpr int kReportDelayMs = 300;

    explicit InputSecurityView(const QRectF& frame);

    [[nodiscard]] ui::TextField* inputTextField() const { return _inputTextField; }
    [[nodiscard]] ui::View* inputMaskview() const { return _inputMaskview; }
    [[nodiscard]] qint64 passwordFlagIndex() const { return _passwordFlagIndex; }
    [[nodiscard]] inputSecuriytViewDelegate* delegate() const { return _delegate.get(); }
    void setDelegate(inputSecuriytViewDelegate* delegate) { _delegate = delegate; }
    // Empties the field and the box.
    void clear();

    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField* textField,
                                                                 ui::TextRange range,
                                                                 const QString& string) override;

private:
    void setupMaskviewWithFram(const QRectF& frame);
    void textfieldChanged(ui::TextField* textField);
    void addDot(int digit);
    void scheduleReport();
    void report();

    QPointer<ui::TextField> _inputTextField;
    QPointer<ui::View> _inputMaskview;
    qint64 _passwordFlagIndex = 0;
    ui::WeakDelegate<inputSecuriytViewDelegate> _delegate;
};
