#include "orders/me_view_controller.h"

#include "goods/concern_calendar_view_controller.h"
#include "orders/me_menu_view.h"
#include "orders/orders_style.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/lists/image_loading.h"
#include "reviews/appraise_container_view_controller.h"
#include "widgets/me_notification_center.h"
#include "widgets/message_setting_view_controller.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/setting_view_controller.h"

#include <QUrl>

namespace {

constexpr auto kTitle = "我的";
constexpr auto kTabImage = "MeTabBar";
constexpr int kTabTag = 4;
constexpr auto kLoginTitle = "登录 / 注册";
constexpr auto kAccountTitle = "账户管理";
constexpr auto kAvatarPlaceholder = "MyAccountImageViewDefaultImage";
constexpr auto kNote = "登录后可查看订单、赠品和钱包";
constexpr auto kLoggedInNote = "订单、赠品和钱包即将开放";

constexpr double kHeaderHeight = 120;
constexpr double kLoginButtonWidth = 140;
constexpr double kLoginButtonHeight = 36;
constexpr double kLoginButtonCornerRadius = 18;
constexpr double kNoteTopSpacing = 24;
constexpr double kMenuTopSpacing = 24;
constexpr double kHeaderInset = 16;
constexpr double kAvatarSide = 60;
constexpr double kNameSpacing = 12;
constexpr double kAccountButtonWidth = 80;
constexpr double kAccountButtonHeight = 28;
constexpr double kAccountButtonCornerRadius = 14;
constexpr double kAccountButtonBorderWidth = 1;

} // namespace

MeViewController::MeViewController() {
    ui::TabBarItem item(QString::fromUtf8(kTitle), ui::imageNamed(QLatin1String(kTabImage)), kTabTag);
    item.setTitleTextAttributesForState({OrdersStyle::white()}, ui::TabBarItem::State::Normal);
    setTabBarItem(item);
    _updateObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kUpdateMeViewNotification), [this] { updateHeaderView(); }, this);
}

MeViewController::~MeViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

void MeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(OrdersStyle::pageBackground());
    view()->addSubview(headerView());
    view()->addSubview(noteLabel());
    view()->addSubview(menuView());
    updateHeaderView();
    updateViewConstraints();
}

void MeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    updateHeaderView();
    styleOrangeNavigationBarOf(this);
}

void MeViewController::updateHeaderView() {
    if (!isViewLoaded()) {
        return;
    }
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    const bool loggedIn = foundation::boolValue(info.value(QStringLiteral("userIsLogin")));
    loginButton()->setHidden(loggedIn);
    for (ui::View* profileView :
         {static_cast<ui::View*>(avatarImageView()), static_cast<ui::View*>(nickNameLabel()),
          static_cast<ui::View*>(accountButton())}) {
        profileView->setHidden(!loggedIn);
    }
    nickNameLabel()->setText(foundation::textOf(info.value(QStringLiteral("userNickName"))));
    avatarImageView()->setImage(ui::imageNamed(QLatin1String(kAvatarPlaceholder)));
    if (loggedIn) {
        ui::setImageWithURL(avatarImageView(),
                            QUrl(foundation::textOf(info.value(QStringLiteral("avatar")))));
    }
    noteLabel()->setText(QString::fromUtf8(loggedIn ? kLoggedInNote : kNote));
}

void MeViewController::handleLoginButton() {
    if (const auto block = _loginButtonClicked) {
        block();
    }
}

void MeViewController::handleAccountButton() {
    if (const auto block = _accountButtonClicked) {
        block();
    }
}

ui::View* MeViewController::headerView() {
    if (!_headerView) {
        _headerView = new ui::View();
        _headerView->setBackgroundColor(OrdersStyle::orange());
        _headerView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _headerView->addSubview(loginButton());
        _headerView->addSubview(avatarImageView());
        _headerView->addSubview(nickNameLabel());
        _headerView->addSubview(accountButton());
    }
    return _headerView;
}

ui::Button* MeViewController::loginButton() {
    if (!_loginButton) {
        _loginButton = new ui::Button();
        _loginButton->setTitleForState(QString::fromUtf8(kLoginTitle), ui::ControlStateNormal);
        _loginButton->setTitleColorForState(OrdersStyle::orange(), ui::ControlStateNormal);
        _loginButton->titleLabel()->setFont(OrdersStyle::loginButtonFont());
        _loginButton->setBackgroundColor(OrdersStyle::white());
        _loginButton->setCornerRadius(kLoginButtonCornerRadius);
        _loginButton->setClipsToBounds(true);
        _loginButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        _loginButton->addActionForControlEvents([this] { handleLoginButton(); },
                                                ui::ControlEventTouchUpInside);
    }
    return _loginButton;
}

ui::ImageView* MeViewController::avatarImageView() {
    if (!_avatarImageView) {
        _avatarImageView = new ui::ImageView(ui::imageNamed(QLatin1String(kAvatarPlaceholder)));
        _avatarImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _avatarImageView;
}

ui::Button* MeViewController::accountButton() {
    if (!_accountButton) {
        _accountButton = new ui::Button();
        _accountButton->setTitleForState(QString::fromUtf8(kAccountTitle), ui::ControlStateNormal);
        _accountButton->setTitleColorForState(OrdersStyle::white(), ui::ControlStateNormal);
        _accountButton->titleLabel()->setFont(OrdersStyle::noteFont());
        _accountButton->setBorderColor(OrdersStyle::white());
        _accountButton->setBorderWidth(kAccountButtonBorderWidth);
        _accountButton->setCornerRadius(kAccountButtonCornerRadius);
        _accountButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        _accountButton->addActionForControlEvents([this] { handleAccountButton(); },
                                                  ui::ControlEventTouchUpInside);
    }
    return _accountButton;
}

ui::Label* MeViewController::nickNameLabel() {
    if (!_nickNameLabel) {
        _nickNameLabel = new ui::Label();
        _nickNameLabel->setFont(OrdersStyle::nameFont());
        _nickNameLabel->setTextColor(OrdersStyle::white());
        _nickNameLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _nickNameLabel;
}

bool MeViewController::shouldGoToLoginViewController() const {
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    return foundation::textOf(info.value(QStringLiteral("accessToken"))).isEmpty();
}

void MeViewController::openMenuScreen(const ui::ViewControllerPtr& screen, bool needsLogin,
                                      bool hidesBottomBar) {
    if (needsLogin && shouldGoToLoginViewController()) {
        handleLoginButton();
        return;
    }
    if (ui::NavigationController* navigation = navigationController()) {
        screen->setHidesBottomBarWhenPushed(hidesBottomBar);
        navigation->pushViewController(screen, true);
    }
}

MeMenuView* MeViewController::menuView() {
    if (!_menuView) {
        _menuView = new MeMenuView({
            {QStringLiteral("全部订单"),
             [this] { openMenuScreen(ui::ViewController::create<WholeBillViewController>(), true, true); }},
            {QStringLiteral("关注日历"),
             [this] {
                 openMenuScreen(ui::ViewController::create<ConcernCalendarViewController>(), true, true);
             }},
            {QStringLiteral("我的评价"),
             [this] {
                 openMenuScreen(ui::ViewController::create<AppraiseContainerViewController>(), true, true);
             }},
            {QStringLiteral("消息中心"),
             [this] { openMenuScreen(ui::ViewController::create<MeNotificationCenter>(), false, false); }},
            {QStringLiteral("设置"),
             [this] { openMenuScreen(ui::ViewController::create<SettingViewController>(), false, true); }},
            {QStringLiteral("消息设置"),
             [this] {
                 openMenuScreen(ui::ViewController::create<MessageSettingViewController>(), false, true);
             }},
        });
        _menuView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _menuView;
}

ui::Label* MeViewController::noteLabel() {
    if (!_noteLabel) {
        _noteLabel = new ui::Label();
        _noteLabel->setFont(OrdersStyle::noteFont());
        _noteLabel->setTextColor(OrdersStyle::noteGray());
        _noteLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _noteLabel;
}

void MeViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(headerView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(view());
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
            make.height.equalTo(kHeaderHeight);
        });
        ui::makeConstraints(loginButton(), [this](ui::ConstraintMaker& make) {
            make.center.equalTo(headerView());
            make.width.equalTo(kLoginButtonWidth);
            make.height.equalTo(kLoginButtonHeight);
        });
        ui::makeConstraints(avatarImageView(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(headerView()).offset(kHeaderInset);
            make.centerY.equalTo(headerView());
            make.width.equalTo(kAvatarSide);
            make.height.equalTo(kAvatarSide);
        });
        ui::makeConstraints(nickNameLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(avatarImageView()->trailing()).offset(kNameSpacing);
            make.trailing.lessThanOrEqualTo(accountButton()->leading()).offset(-kNameSpacing);
            make.centerY.equalTo(headerView());
        });
        ui::makeConstraints(accountButton(), [this](ui::ConstraintMaker& make) {
            make.trailing.equalTo(headerView()).offset(-kHeaderInset);
            make.centerY.equalTo(headerView());
            make.width.equalTo(kAccountButtonWidth);
            make.height.equalTo(kAccountButtonHeight);
        });
        ui::makeConstraints(noteLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(headerView()->bottom()).offset(kNoteTopSpacing);
            make.centerX.equalTo(view());
        });
        ui::makeConstraints(menuView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(noteLabel()->bottom()).offset(kMenuTopSpacing);
            make.leading.equalTo(view());
            make.trailing.equalTo(view());
        });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
