/*
 * Builds the account page in code and links its rows to other screens. A scroll view fills the
 * root below the top layout guide. Inside it, a content view as wide as the screen stacks the
 * avatar row, five rows and the sign-out button. loadView adds the lazily made views, and
 * viewDidLoad wires taps to handlers that push a new screen. viewWillAppear restyles the
 * navigation bar and refills the nickname and avatar from the user-info store. Sign-out writes an
 * emptied store, posts the update notification and pops the page.
 */
#include "account/my_account_view_controller.h"

#include "account/account_screen.h"
#include "account/account_style.h"
#include "account/change_login_password_view_controller.h"
#include "account/change_mobile_password_view_controller.h"
#include "account/change_user_name_view_controller.h"
#include "account/login_model.h"
#include "account/my_account_cell_views.h"
#include "account/user_photo_view_controller.h"
#include "orders/cargo_receiver_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/values.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/lists/scroll_view.h"
#include "widgets/orange_button_view.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/prompt_alert.h"

#include <QUrl>

namespace {

constexpr auto kNameRowName = "用户名";
constexpr double kImageRowHeight = 80;
constexpr double kImageRowTop = 8;
constexpr double kRowHeight = 45;
constexpr double kGroupSpacing = 12;
constexpr double kRowSpacing = 1;
constexpr double kButtonTop = 20;
constexpr QSizeF kButtonSize{200, 40};
constexpr double kContentBottom = 16;

// What a signed-out store holds: the account's values emptied, the login flag off.
QVariantMap signedOutUserInfo() {
    // Each account key is written as an empty QString rather than left out. The map holds eleven
    // entries: the false flag and ten empty values.
    QVariantMap info{{QStringLiteral("userIsLogin"), false}};
    for (const char* key : {"userId", "userNickName", "avatar", "ulevel", "balance", "accessToken",
                            "userLastLoginIP", "userLastLoginTime", "phone", "password"}) {
        info.insert(QLatin1String(key), QString());
    }
    return info;
}

} // namespace

MyAccountViewController::MyAccountViewController() {
    setTitle(QStringLiteral("我的账户"));
}

void MyAccountViewController::pushFromViewController(ui::ViewController* opener) {
    // A null opener, or one outside a navigation stack, makes this a no-op, and no page is
    // created.
    ui::NavigationController* navigation = opener ? opener->navigationController() : nullptr;
    if (!navigation) {
        return;
    }
    auto account = ui::ViewController::create<MyAccountViewController>();
    // The tab bar setting is made before the push so the page is pushed with it already set.
    account->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(account, true);
}

void MyAccountViewController::loadView() {
    // The nesting is root, then scroll view, then content view, then the rows. The constraints in
    // updateViewConstraints relate views across these levels, so the adds must happen first.
    // setNeedsUpdateConstraints asks for the pass that runs updateViewConstraints.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(AccountStyle::pageBackground());
    setView(root);
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    contentView()->addSubview(myAccountImageView());
    contentView()->addSubview(nameCellView());
    contentView()->addSubview(addressCellView());
    contentView()->addSubview(securityLevelCellView());
    contentView()->addSubview(mobileCellView());
    contentView()->addSubview(loginPwdCellView());
    contentView()->addSubview(orangeButtonView());
    root->setNeedsUpdateConstraints();
}

void MyAccountViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(title());
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // The scroll view is already pinned below the top layout guide, so its insets are not also
    // adjusted automatically.
    setAutomaticallyAdjustsScrollViewInsets(false);
    // wire turns a member-function pointer into a touch-up-inside action that calls back into this
    // controller. For the sign-out control, the action goes on the inner orangeButton rather than
    // on the view that holds it.
    const auto wire = [this](ui::Control* row, void (MyAccountViewController::*action)()) {
        row->addActionForControlEvents([this, action] { (this->*action)(); }, ui::ControlEventTouchUpInside);
    };
    wire(myAccountImageView(), &MyAccountViewController::handleMyAccountImageView);
    wire(nameCellView(), &MyAccountViewController::handleName);
    wire(addressCellView(), &MyAccountViewController::handleAddress);
    wire(mobileCellView(), &MyAccountViewController::handleMobile);
    wire(loginPwdCellView(), &MyAccountViewController::handleLoginPwd);
    wire(orangeButtonView()->orangeButton(), &MyAccountViewController::handleOrangeButton);
}

void MyAccountViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    styleOrangeNavigationBarOf(this);
    fillFromUserInfo();
}

// Runs at every appearance, so a nickname or avatar changed on a screen above shows on return.
void MyAccountViewController::fillFromUserInfo() {
    // With no stored info the rows keep whatever they last showed.
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    if (!info) {
        return;
    }
    const QString nickname = foundation::textOf(info->value(QStringLiteral("userNickName")));
    nameCellView()->textLabel()->setText(nickname);
    // The row's label names the setting, so the nickname is passed as the hint.
    ui::setAccessibilityHint(nameCellView(), nickname);
    // The avatar string from the store is turned into a URL as it stands.
    ui::setImageWithURL(myAccountImageView()->userImageView(),
                        QUrl(foundation::textOf(info->value(QStringLiteral("avatar")))));
}

ui::ScrollView* MyAccountViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = new ui::ScrollView;
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setShowsVerticalScrollIndicator(false);
        _scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _scrollView;
}

ui::View* MyAccountViewController::contentView() {
    if (!_contentView) {
        _contentView = new ui::View;
        _contentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _contentView;
}

MyAccountImageView* MyAccountViewController::myAccountImageView() {
    if (!_myAccountImageView) {
        _myAccountImageView = new MyAccountImageView;
        // The background is set here because MyAccountImageView's constructor sets none.
        _myAccountImageView->setBackgroundColor(AccountStyle::rowBackground());
        _myAccountImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _myAccountImageView;
}

MyAccountCellView* MyAccountViewController::makeCellView(const char* iconName, const QString& text) {
    auto* cell = new MyAccountCellView;
    cell->imageView()->setImage(ui::imageNamed(QLatin1String(iconName)));
    cell->textLabel()->setText(text);
    cell->setTranslatesAutoresizingMaskIntoConstraints(false);
    return cell;
}

MyAccountCellView* MyAccountViewController::nameCellView() {
    if (!_nameCellView) {
        // The row starts with no text; fillFromUserInfo writes the nickname into it at every
        // appearance.
        _nameCellView = makeCellView("MyAccountMe", QString());
        // The row shows the nickname; it is named by what it changes.
        ui::setAccessibilityLabel(_nameCellView, QString::fromUtf8(kNameRowName));
    }
    return _nameCellView;
}

MyAccountCellView* MyAccountViewController::addressCellView() {
    if (!_addressCellView) {
        _addressCellView = makeCellView("MyAccountAddress", QStringLiteral("收货地址"));
    }
    return _addressCellView;
}

MyAccountSecurityLevelCellView* MyAccountViewController::securityLevelCellView() {
    if (!_securityLevelCellView) {
        _securityLevelCellView = new MyAccountSecurityLevelCellView;
        // The level text is fixed here and is not read from the store.
        _securityLevelCellView->securityLevelLabel()->setText(QStringLiteral("中"));
        _securityLevelCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _securityLevelCellView;
}

MyAccountCellView* MyAccountViewController::mobileCellView() {
    if (!_mobileCellView) {
        _mobileCellView = makeCellView("MyAccountMobile", QStringLiteral("已帮定手机号"));
    }
    return _mobileCellView;
}

MyAccountCellView* MyAccountViewController::loginPwdCellView() {
    if (!_loginPwdCellView) {
        _loginPwdCellView = makeCellView("MyAccountLoginPWD", QStringLiteral("登陆密码"));
    }
    return _loginPwdCellView;
}

OrangeButtonView* MyAccountViewController::orangeButtonView() {
    if (!_orangeButtonView) {
        _orangeButtonView = AccountScreen::makeOrangeButtonView(QStringLiteral("退出账户"));
    }
    return _orangeButtonView;
}

void MyAccountViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(scrollView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(topLayoutGuide()->bottom());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.bottom.equalTo(view());
        });
        ui::makeConstraints(contentView(), [this](ui::ConstraintMaker& make) {
            make.edges.equalTo(scrollView());
            // Pinning the edges to the scroll view lets the content view define the scrollable
            // area. Fixing its width to the screen keeps scrolling vertical only.
            make.width.equalTo(ui::Screen::mainScreen().bounds().width());
        });
        // Each entry gives a row's height and its gap from the row above. The tops come to 8, 100,
        // 146, 203, 249 and 295, so the last row ends at 340.
        const struct {
            ui::View* row;
            double height;
            double gapAbove;
        } rows[] = {
            {myAccountImageView(), kImageRowHeight, kImageRowTop},
            {nameCellView(), kRowHeight, kGroupSpacing},
            {addressCellView(), kRowHeight, kRowSpacing},
            {securityLevelCellView(), kRowHeight, kGroupSpacing},
            {mobileCellView(), kRowHeight, kRowSpacing},
            {loginPwdCellView(), kRowHeight, kRowSpacing},
        };
        ui::View* above = nullptr;
        for (const auto& entry : rows) {
            // above is captured by value, so each row is tied to the row placed before it and not
            // to a later value of the loop variable.
            ui::makeConstraints(entry.row, [this, &entry, above](ui::ConstraintMaker& make) {
                if (above) {
                    make.top.equalTo(above->bottom()).offset(entry.gapAbove);
                } else {
                    // Only the first row, the avatar, is pinned to the content view's top, 8
                    // points down.
                    make.top.equalTo(contentView()).offset(entry.gapAbove);
                }
                make.leading.equalTo(contentView());
                make.trailing.equalTo(contentView());
                make.height.equalTo(entry.height);
            });
            above = entry.row;
        }
        ui::makeConstraints(orangeButtonView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(loginPwdCellView()->bottom()).offset(kButtonTop);
            make.centerX.equalTo(contentView());
            make.width.equalTo(kButtonSize.width());
            make.height.equalTo(kButtonSize.height());
            // Tying the button's bottom to the content view closes the vertical chain, so the
            // content height follows from the rows. The button spans 360 to 400, which makes the
            // content 416 points tall.
            make.bottom.equalTo(contentView()).offset(-kContentBottom);
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

template <class Screen> void MyAccountViewController::push() {
    // Outside a navigation stack a tap does nothing. Inside one, each tap pushes a newly created
    // screen.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(ui::ViewController::create<Screen>(), true);
    }
}

void MyAccountViewController::handleMyAccountImageView() {
    push<UserPhotoViewController>();
}

void MyAccountViewController::handleName() {
    push<ChangeUserNameViewController>();
}

void MyAccountViewController::handleAddress() {
    push<CargoReceiverViewController>();
}

void MyAccountViewController::handleMobile() {
    push<ChangeMobilePasswordViewController>();
}

void MyAccountViewController::handleLoginPwd() {
    push<ChangeLoginPasswordViewController>();
}

// Signing out only rewrites the store; the password leaves the secret store with it.
void MyAccountViewController::handleOrangeButton() {
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    // With no stored info the tap does nothing and no alert is shown.
    if (!info) {
        return;
    }
    // A store whose flag is off gets only the prompt and is left unchanged.
    if (!foundation::boolValue(info->value(QStringLiteral("userIsLogin")))) {
        showPromptAlert(QStringLiteral("当前用户未登陆"));
        return;
    }
    // The store is written before the notification is posted. Anything reading the store when the
    // notification arrives therefore finds the signed-out values.
    _apiModel.saveUserInfoWithInfoDict(signedOutUserInfo());
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(LoginModel::kUpdateMeViewNotification));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}
