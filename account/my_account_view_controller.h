#pragma once

#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

namespace ui {
class ScrollView;
}
class MyAccountCellView;
class MyAccountImageView;
class MyAccountSecurityLevelCellView;
class OrangeButtonView;

// "我的账户": the avatar and nickname from the user-info store, rows to the avatar, nickname,
// phone and password screens, and "退出账户", which signs the user out by clearing the store.
// It sends no request of its own.
class MyAccountViewController : public ui::ViewController {
    Q_OBJECT

public:
    MyAccountViewController();

    // Pushes a new account page onto the opener's navigation stack, hiding the tab bar.
    static void pushFromViewController(ui::ViewController* opener);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] MyAccountImageView* myAccountImageView();
    [[nodiscard]] MyAccountCellView* nameCellView();
    [[nodiscard]] MyAccountCellView* addressCellView();
    [[nodiscard]] MyAccountSecurityLevelCellView* securityLevelCellView();
    [[nodiscard]] MyAccountCellView* mobileCellView();
    [[nodiscard]] MyAccountCellView* loginPwdCellView();
    [[nodiscard]] OrangeButtonView* orangeButtonView();

    void handleMyAccountImageView();
    void handleName();
    void handleAddress();
    void handleMobile();
    void handleLoginPwd();
    void handleOrangeButton();

private:
    [[nodiscard]] static MyAccountCellView* makeCellView(const char* iconName, const QString& text);
    void fillFromUserInfo();
    template <class Screen> void push();

    ui::ScrollView* _scrollView = nullptr;
    ui::View* _contentView = nullptr;
    MyAccountImageView* _myAccountImageView = nullptr;
    MyAccountCellView* _nameCellView = nullptr;
    MyAccountCellView* _addressCellView = nullptr;
    MyAccountSecurityLevelCellView* _securityLevelCellView = nullptr;
    MyAccountCellView* _mobileCellView = nullptr;
    MyAccountCellView* _loginPwdCellView = nullptr;
    OrangeButtonView* _orangeButtonView = nullptr;
    APIModel _apiModel;
    bool _didSetupConstraints = false;
};
