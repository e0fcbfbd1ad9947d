#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <functional>

class MeMenuView;

// The root screen of the Me tab ("我的"): an orange header that shows the signed-in user's avatar,
// nickname and an "账户管理" button while the stored `userIsLogin` is true and a login button
// otherwise, redrawn on "UPDATE_ME_VIEW" and each time the tab appears; below it, until the
// personal centre's table lands, rows to the follow calendar (behind the login test), the message
// centre, the settings and the message settings.
class MeViewController : public ui::ViewController {
    Q_OBJECT

public:
    static constexpr auto kUpdateMeViewNotification = "UPDATE_ME_VIEW";

    MeViewController();
    ~MeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    // Run when the header's login button is tapped; nothing happens while it is not set.
    [[nodiscard]] const std::function<void()>& loginButtonClicked() const { return _loginButtonClicked; }
    void setLoginButtonClicked(std::function<void()> block) { _loginButtonClicked = std::move(block); }

    // Run when the signed-in header's "账户管理" button is tapped; nothing happens while it is not set.
    [[nodiscard]] const std::function<void()>& accountButtonClicked() const { return _accountButtonClicked; }
    void setAccountButtonClicked(std::function<void()> block) { _accountButtonClicked = std::move(block); }

    // Shows the login button or the profile, as the user-info store says now.
    void updateHeaderView();

    [[nodiscard]] ui::View* headerView();
    [[nodiscard]] ui::Button* loginButton();
    [[nodiscard]] ui::ImageView* avatarImageView();
    [[nodiscard]] ui::Label* nickNameLabel();
    [[nodiscard]] ui::Button* accountButton();
    [[nodiscard]] ui::Label* noteLabel();
    [[nodiscard]] MeMenuView* menuView();

    // True while the stored access token is missing or empty: the menu then leads to the login.
    [[nodiscard]] bool shouldGoToLoginViewController() const;

private:
    void handleLoginButton();
    // Pushes `screen`, or the login screen instead when `needsLogin` and nobody is signed in.
    void openMenuScreen(const ui::ViewControllerPtr& screen, bool needsLogin, bool hidesBottomBar);
    void handleAccountButton();

    APIModel _apiModel;
    std::function<void()> _loginButtonClicked;
    std::function<void()> _accountButtonClicked;
    ui::View* _headerView = nullptr;
    ui::Button* _loginButton = nullptr;
    ui::ImageView* _avatarImageView = nullptr;
    ui::Label* _nickNameLabel = nullptr;
    ui::Button* _accountButton = nullptr;
    ui::Label* _noteLabel = nullptr;
    MeMenuView* _menuView = nullptr;
    bool _didSetupConstraints = false;
    quint64 _updateObserver = 0;
};
