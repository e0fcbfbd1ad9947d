/*
 * Runs the nickname form: one entry row, a hint row and a confirm button. The button calls
 * changeUserName, which checks for an empty entry, reads the stored user info and sends the token
 * with the new name. On success, handleReceivedInfoDictWithInfoDict stores the name that was sent
 * as the user's nickname.
 */
#include "account/change_user_name_view_controller.h"

#include "account/account_screen.h"
#include "account/user_name_view.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr double kRowHeight = 50;
constexpr double kButtonTop = 20;
constexpr QSizeF kButtonSize{200, 40};

} // namespace

ChangeUserNameViewController::ChangeUserNameViewController()
    : AccountFormViewController(QStringLiteral("修改用户名")) {}

void ChangeUserNameViewController::viewDidLoad() {
    AccountFormViewController::viewDidLoad();
    // Selects the endpoint on the shared model when the view loads.
    apiModel().APIModifyUserName();
}

UserNameView* ChangeUserNameViewController::userNameView() {
    if (!_userNameView) {
        _userNameView = new UserNameView;
        _userNameView->userNameLabel()->setText(QStringLiteral("新用户名"));
        // The controller is the field's delegate, so the return key hides the keyboard.
        _userNameView->userNameTextField()->setDelegate(this);
        _userNameView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _userNameView;
}

UserAttentionView* ChangeUserNameViewController::userAttentionView() {
    if (!_userAttentionView) {
        _userAttentionView = new UserAttentionView;
        // The rule is only shown to the user. The only check changeUserName makes itself is for an
        // empty entry.
        _userAttentionView->textLabel()->setText(
            QStringLiteral("以中文或英文字母开头，限5-20个字符，一个汉字为两个字符"));
        _userAttentionView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _userAttentionView;
}

OrangeButtonView* ChangeUserNameViewController::orangeButtonView() {
    if (!_orangeButtonView) {
        _orangeButtonView =
            AccountScreen::makeOrangeButtonView(QStringLiteral("确定"), [this] { changeUserName(); });
    }
    return _orangeButtonView;
}

void ChangeUserNameViewController::addFormViews(ui::View* root) {
    root->addSubview(userNameView());
    root->addSubview(userAttentionView());
    root->addSubview(orangeButtonView());
}

void ChangeUserNameViewController::installFormConstraints(ui::View* /*root*/) {
    // The hint is stacked as a second full-width row of 50 directly under the entry, 1 apart.
    stackRowsBelowTopLayoutGuide({userNameView(), userAttentionView()}, kRowHeight);
    // A 200 x 40 button, 20 below the hint row.
    placeButtonBelow(orangeButtonView(), userAttentionView(), kButtonTop, kButtonSize);
}

void ChangeUserNameViewController::changeUserName() {
    const QString name = userNameView()->userNameTextField()->text();
    // A name of spaces is not empty and is sent as it is.
    if (name.isEmpty()) {
        showPromptAlert(QStringLiteral("请输入用户名"));
        return;
    }
    const std::optional<QVariantMap> info = apiModel().loadUserInfo();
    // When no user info is stored, nothing is sent and no alert is shown.
    if (!info) {
        return;
    }
    // Selects the endpoint again right before sending.
    apiModel().APIModifyUserName();
    startFetching(
        {{QStringLiteral("access_token"), foundation::textOf(info->value(QStringLiteral("accessToken")))},
         {QStringLiteral("name"), name}},
        [this, name](const QVariantMap& reply) { handleReceivedInfoDictWithInfoDict(reply, name); });
}

// The name that was sent, not what the entry holds by the time the reply comes.
void ChangeUserNameViewController::handleReceivedInfoDictWithInfoDict(const QVariantMap& reply,
                                                                      const QString& sentName) {
    // store runs before finishWithReply returns, so the reference to sentName is still valid.
    finishWithReply(reply, [this, &sentName] {
        apiModel().saveUserInfoWithInfoDict({{QStringLiteral("userNickName"), sentName}});
    });
}
