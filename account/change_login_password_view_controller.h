#pragma once

#include "account/account_form_view_controller.h"

#include <QPointer>

namespace ui {
class Label;
}
class MobileChangeView;
class OrangeButtonView;

// "修改登陆密码": the current password and the new one twice; "/user/modifyLoginPassword", and the
// new password is kept for the token renewal's silent login only once the service took it.
class ChangeLoginPasswordViewController : public AccountFormViewController {
    Q_OBJECT

public:
    ChangeLoginPasswordViewController();

    void viewDidLoad() override;

    [[nodiscard]] MobileChangeView* currentPasswordChangeView();
    [[nodiscard]] MobileChangeView* passwordChangeView();
    [[nodiscard]] MobileChangeView* confirmPasswordChangeView();
    [[nodiscard]] ui::Label* attentionLabel();
    [[nodiscard]] OrangeButtonView* orangeButtonView();

    void changePassword();
    // True when the entries pass; otherwise false with the first failing check's message in `error`.
    [[nodiscard]] static bool validatePasswordsWithOldPasswordCurrentPasswordConfirmPasswordWithErrorString(
        const QString& oldPassword, const QString& currentPassword, const QString& confirmPassword,
        QString* error);
    void handleReceivedInfoWithInfoDict(const QVariantMap& reply, const QString& sentPassword);

protected:
    void addFormViews(ui::View* root) override;
    void installFormConstraints(ui::View* root) override;

private:
    [[nodiscard]] MobileChangeView* makeRow(const QString& caption);

    QPointer<MobileChangeView> _currentPasswordChangeView;
    QPointer<MobileChangeView> _passwordChangeView;
    QPointer<MobileChangeView> _confirmPasswordChangeView;
    QPointer<ui::Label> _attentionLabel;
    QPointer<OrangeButtonView> _orangeButtonView;
};
