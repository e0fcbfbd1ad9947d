#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class TextField;
}
class OrangeButtonView;

// The SMS-code row of the change-phone form: a bordered code entry centred in the row and the
// "发送验证码" button after it.
class MobileSendCodeView : public ui::View {
    Q_OBJECT

public:
    explicit MobileSendCodeView(const QRectF& frame = {});

    [[nodiscard]] ui::TextField* verifyCodeTextField() const { return _verifyCodeTextField; }
    [[nodiscard]] OrangeButtonView* sendVerifyCodeButton() const { return _sendVerifyCodeButton; }

    void updateConstraints() override;

private:
    ui::TextField* _verifyCodeTextField;
    OrangeButtonView* _sendVerifyCodeButton;
    bool _didSetupConstraints = false;
};
