#pragma once

#include "account/account_form_view_controller.h"

class MobileChangeView;
class MobileSendCodeView;
class OrangeButtonView;

// "更换手机号码": the old and the new number and an SMS code. The form only takes input: its buttons
// have no action, nothing is sent and nothing is stored.
class ChangeMobilePasswordViewController : public AccountFormViewController {
    Q_OBJECT

public:
    ChangeMobilePasswordViewController();

    [[nodiscard]] MobileChangeView* originalMobileChangeView();
    [[nodiscard]] MobileChangeView* mobileChangeView();
    [[nodiscard]] MobileSendCodeView* mobileSendCodeView();
    [[nodiscard]] OrangeButtonView* saveAndUseButton();

protected:
    void addFormViews(ui::View* root) override;
    void installFormConstraints(ui::View* root) override;

private:
    [[nodiscard]] MobileChangeView* makeNumberRow(const QString& caption);

    MobileChangeView* _originalMobileChangeView = nullptr;
    MobileChangeView* _mobileChangeView = nullptr;
    MobileSendCodeView* _mobileSendCodeView = nullptr;
    OrangeButtonView* _saveAndUseButton = nullptr;
};
