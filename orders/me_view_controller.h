#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <functional>

// The root screen of the Me tab ("我的"): an orange header that shows the signed-in user's
// nickname while the stored `userIsLogin` is true and a login button otherwise, redrawn on
// "UPDATE_ME_VIEW"; the page below waits for the personal centre's rows.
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

    // Shows the login button or the profile, as the user-info store says now.
    void updateHeaderView();

    [[nodiscard]] ui::View* headerView();
    [[nodiscard]] ui::Button* loginButton();
    [[nodiscard]] ui::Label* nickNameLabel();
    [[nodiscard]] ui::Label* noteLabel();

private:
    void handleLoginButton();

    APIModel _apiModel;
    std::function<void()> _loginButtonClicked;
    ui::View* _headerView = nullptr;
    ui::Button* _loginButton = nullptr;
    ui::Label* _nickNameLabel = nullptr;
    ui::Label* _noteLabel = nullptr;
    bool _didSetupConstraints = false;
    quint64 _updateObserver = 0;
};
