#pragma once

#include "account/account_form_view_controller.h"

#include <QPointer>

class OrangeButtonView;
class UserAttentionView;
class UserNameView;

// "修改用户名": one entry and the naming rule as a hint; "/user/modifyUserName", and the nickname
// that was sent goes into the user-info store once the service took it.
class ChangeUserNameViewController : public AccountFormViewController {
    Q_OBJECT

public:
    ChangeUserNameViewController();

    void viewDidLoad() override;

    [[nodiscard]] UserNameView* userNameView();
    [[nodiscard]] UserAttentionView* userAttentionView();
    [[nodiscard]] OrangeButtonView* orangeButtonView();

    void changeUserName();
    void handleReceivedInfoDictWithInfoDict(const QVariantMap& reply, const QString& sentName);

protected:
    void addFormViews(ui::View* root) override;
    void installFormConstraints(ui::View* root) override;

private:
    QPointer<UserNameView> _userNameView;
    QPointer<UserAttentionView> _userAttentionView;
    QPointer<OrangeButtonView> _orangeButtonView;
};
