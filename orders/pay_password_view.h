#pragma once

#include "orders/input_security_view.h"
#include "platform/ui/controls/weak_delegate.h"
#include "platform/ui/core/view.h"

namespace ui {
class Button;
class Label;
} // namespace ui

// The host of the payment-password pad: gets the reported digits and the two buttons' taps.
class PayPasswordViewDelegate : public ui::Delegate {
public:
    virtual void payPassword(const QString& password) = 0;
    virtual void payPasswordViewCancelButtonClicked() = 0;
    virtual void payPasswordViewOkButtonClicked() = 0;
};

// The payment-password pad: dims the screen and shows a white panel with the title, the six-digit
// entry, a description line and "取消" / "确定". It checks nothing and hides nothing itself: the
// host decides what the buttons do and takes the pad away.
class PayPasswordView : public ui::View, public inputSecuriytViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kTitle = "请输入支付密码";

    PayPasswordView();

    [[nodiscard]] PayPasswordViewDelegate* payPasswordDelegate() const { return _payPasswordDelegate.get(); }
    void setPayPasswordDelegate(PayPasswordViewDelegate* delegate) { _payPasswordDelegate = delegate; }
    void setDescriptionLabelText(const QString& text);

    [[nodiscard]] InputSecurityView* inputSecurityView();
    [[nodiscard]] ui::View* backgroundView();
    [[nodiscard]] ui::View* mainView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* detailLabel();
    [[nodiscard]] ui::Button* cancelButton();
    [[nodiscard]] ui::Button* okButton();

    void inputSecurityDidFinished(const QString& text) override;

private:
    void handleCancelButton();
    void handleOkButton();
    [[nodiscard]] double panelWidth() const;

    ui::WeakDelegate<PayPasswordViewDelegate> _payPasswordDelegate;
    QRectF _screenBounds;
    InputSecurityView* _inputSecurityView = nullptr;
    ui::View* _backgroundView = nullptr;
    ui::View* _mainView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _detailLabel = nullptr;
    ui::Button* _cancelButton = nullptr;
    ui::Button* _okButton = nullptr;
};
