/*
 * Builds the Me tab: a scroll view holding a fixed-size content view with a login-dependent header
 * on top and the menu table below. The screen keeps both headers, the signed-in MeInfoView and the
 * signed-out MeInfoTempView, and handleUpdateMeView swaps which one is on the page by the store's
 * userIsLogin. Each header has its own cached set of constraints that also ties the table's top to
 * it: removal deactivates the set, and updateViewConstraints activates the set of whichever header
 * has a superview. The table's rows come from MeTableModel, and a tap opens the matching screen,
 * or the login screen while no access token is stored.
 */
#include "orders/me_view_controller.h"

#include "account/my_account_view_controller.h"
#include "account/new_login_view_controller.h"
#include "goods/concern_calendar_view_controller.h"
#include "orders/me_info_views.h"
#include "orders/me_table_view_cell.h"
#include "orders/my_gift_view_controller.h"
#include "orders/my_wallet_view_controller.h"
#include "orders/orders_style.h"
#include "orders/whole_bill_view_controller.h"
#include "platform/foundation/log.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/values.h"
#include "platform/kits/screens/feedback_view_controller.h"
#include "platform/kits/sharing/share_kit.h"
#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_bar.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/lists/scroll_view.h"
#include "reviews/appraise_container_view_controller.h"
#include "widgets/me_notification_center.h"
#include "widgets/money_text.h"
#include "widgets/screen_layout.h"
#include "widgets/setting_view_controller.h"

#include <QBuffer>
#include <QUrl>

namespace {

constexpr auto kTitle = "我的";
constexpr int kTabTag = 4;
constexpr double kHeaderHeight = 104;
// The header's 104 points leave the table 350 of the 454: six rows of 45 take 270, and four
// sections with a 5-point header and footer each add 40, so the 310-point menu fits.
constexpr double kContentHeight = 454;
constexpr double kRowHeight = 45;
constexpr double kSectionGap = 5;
constexpr QRectF kSettingsFrame{0, 0, 18, 18};
constexpr QRectF kShareFrame{0, 0, 20, 20};
// What the bar's icons are read out as.
constexpr auto kNotificationName = "消息中心";
constexpr auto kSettingsName = "设置";
constexpr auto kShareName = "分享";
constexpr auto kShareText = "Quellary，天天领赠品，时时抢优惠，开启免费时代";
// Settings key whose string becomes the shared link.
constexpr auto kMakerUrlKey = "service/maker_url";
// What the log says of a share; the sharing kit's own tips tell the user.
constexpr auto kShareSucceeded = "分享成功";
constexpr auto kShareFailed = "分享失败（%1）：%2";

// Builds a custom button of the given frame with the named image for the normal state, a spoken
// name, and the action run on touch-up inside.
ui::Button* makeBarButton(const char* image, const char* name, const QRectF& frame,
                          std::function<void()> action) {
    auto* button = new ui::Button(ui::ButtonType::Custom, frame);
    button->setImageForState(ui::imageNamed(QLatin1String(image)), ui::ControlStateNormal);
    ui::setAccessibilityLabel(button, QString::fromUtf8(name));
    button->addActionForControlEvents(std::move(action), ui::ControlEventTouchUpInside);
    return button;
}

// The level as stored: a text as it is, a number as its decimal text; anything else is no level.
QString levelText(const QVariant& level) {
    // For example, a stored number 3 gives "3" and a stored "5" stays "5", while null or a map
    // gives an empty label.
    return level.typeId() == QMetaType::QString || foundation::isNumber(level) ? foundation::textOf(level)
                                                                               : QString();
}

// Encodes a bundle image as PNG bytes in memory, since the share kit takes image data.
QByteArray pngOfImageNamed(const char* name) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ui::imageNamed(QLatin1String(name)).toImage().save(&buffer, "PNG");
    return png;
}

} // namespace

MeViewController::MeViewController() {
    // The tab item has tag 4 and white title text in its normal state.
    ui::TabBarItem item(QString::fromUtf8(kTitle), ui::imageNamed(QStringLiteral("MeTabBar")), kTabTag);
    item.setTitleTextAttributesForState({OrdersStyle::white()}, ui::TabBarItem::State::Normal);
    setTabBarItem(item);
}

MeViewController::~MeViewController() {
    // The token comes from viewDidLoad; removing it stops the notification from calling into a
    // destroyed screen.
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

void MeViewController::loadView() {
    // The root fills the main screen; the signed-out header goes on the page first, and
    // handleUpdateMeView in viewDidLoad swaps it if someone is signed in.
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    contentView()->addSubview(meInfoTempView());
    contentView()->addSubview(tableView());
    setView(root);
    // This asks for a pass of updateViewConstraints, which sets up the scroll and content layout.
    root->setNeedsUpdateConstraints();
}

void MeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    // An empty back title makes screens pushed from here show a back button with no text.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    const ui::BarButtonItemPtr notification = ui::BarButtonItem::withImage(
        ui::imageNamed(QStringLiteral("MeNotification")), [this] { handleNotification(); });
    notification->setAccessibilityLabel(QString::fromUtf8(kNotificationName));
    navigationItem()->setLeftBarButtonItem(notification);
    _settingsButton =
        makeBarButton("MeSettings", kSettingsName, kSettingsFrame, [this] { handleSettings(); });
    _shareButton = makeBarButton("shareYellow", kShareName, kShareFrame, [this] { handleShareBarButton(); });
    navigationItem()->setRightBarButtonItems({ui::BarButtonItem::withCustomView(_settingsButton),
                                              ui::BarButtonItem::withCustomView(_shareButton)});
    // No edge is extended, so the page starts below the bars instead of under them.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // Any post of "UPDATE_ME_VIEW" re-runs the header choice; the token is kept for the
    // destructor.
    _updateObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kUpdateMeViewNotification), [this] { handleUpdateMeView(); }, this);
    // The cell class is registered under the same identifier that tableViewCellForRowAtIndexPath
    // dequeues with, which its static_cast relies on.
    tableView()->registerClassForCellReuseIdentifier<MeTableViewCell>(QLatin1String(kCellIdentifier));
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    // The header is chosen from the store at once, without waiting for a notification.
    handleUpdateMeView();
}

void MeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The bar colours are set again on each appearance, so coming back from another screen in the
    // same navigation controller restores them; outside a navigation controller nothing is styled.
    if (ui::NavigationController* navigation = navigationController()) {
        ui::NavigationBar* bar = navigation->navigationBar();
        bar->setBarTintColor(OrdersStyle::white());
        bar->setTintColor(OrdersStyle::orange());
        bar->setTitleTextAttributes({OrdersStyle::orange()});
    }
    // This also runs while signed out: it builds the off-page signed-in header and fills it from
    // whatever the store holds.
    fillMeInfoViewWithInfo();
}

void MeViewController::handleUpdateMeView() {
    // Missing user info becomes an empty map, whose absent userIsLogin reads as false and selects
    // the signed-out header.
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    if (foundation::boolValue(info.value(QStringLiteral("userIsLogin")))) {
        // The outgoing header is removed, with its constraints deactivated, before the other goes
        // in, so the two sets never pin the table at once.
        removeMeInfoTempViewFromSuperview();
        addMeInfoViewToSuperview();
        fillMeInfoViewWithInfo();
    } else {
        removeMeInfoViewFromSuperview();
        addMeInfoTempViewToSuperview();
    }
    // The new header's constraints are activated only in updateViewConstraints, which this request
    // triggers.
    view()->setNeedsUpdateConstraints();
}

// The stored balance is yuan as text: read in double precision, so no cent is lost on the way.
void MeViewController::fillMeInfoViewWithInfo() {
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    if (!info) {
        // With nothing stored, the header keeps the texts it had.
        return;
    }
    ui::setImageWithURL(meInfoView()->mePhotoImageView(),
                        QUrl(foundation::textOf(info->value(QStringLiteral("avatar")))));
    meInfoView()->meNameLabel()->setText(foundation::textOf(info->value(QStringLiteral("userNickName"))));
    const QString level = levelText(info->value(QStringLiteral("ulevel")));
    meInfoView()->meLevelLabel()->setText(level);
    // The level shows as a bare number beside the name: a listener hears what it is.
    ui::setAccessibilityLabel(meInfoView()->meLevelLabel(), MoneyText::inFormat("等级：%1", level));
    // The balance is formatted to two decimals and placed in the "￥%1元" text.
    meInfoView()->meAccountRemainsLabel()->setText(
        MoneyText::inFormat("￥%1元", MoneyText::twoDecimals(info->value(QStringLiteral("balance")))));
}

bool MeViewController::shouldGoToLoginViewController() const {
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    // Missing user info gives an empty map, so a missing token reads as empty and sends the user
    // to login.
    return foundation::textOf(info.value(QStringLiteral("accessToken"))).isEmpty();
}

void MeViewController::addMeInfoViewToSuperview() {
    // The header is added only when it is off the page; activating its constraints is left to
    // updateViewConstraints.
    if (!meInfoView()->superview()) {
        contentView()->addSubview(meInfoView());
    }
}

void MeViewController::removeMeInfoViewFromSuperview() {
    // The null check leaves a header that was never created untouched; the header's StrongView
    // keeps it alive once it is off the page.
    if (_meInfoView && _meInfoView->superview()) {
        ui::LayoutConstraint::deactivateConstraints(meInfoViewConstraints());
        _meInfoView->removeFromSuperview();
    }
}

void MeViewController::addMeInfoTempViewToSuperview() {
    if (!meInfoTempView()->superview()) {
        contentView()->addSubview(meInfoTempView());
    }
}

void MeViewController::removeMeInfoTempViewFromSuperview() {
    if (_meInfoTempView && _meInfoTempView->superview()) {
        ui::LayoutConstraint::deactivateConstraints(meInfoTempViewConstraints());
        _meInfoTempView->removeFromSuperview();
    }
}

// The constraints are only prepared, not activated, so the caller decides when this header's
// layout applies; the table's top is tied to this header's bottom.
ui::Constraints MeViewController::headerConstraints(ui::View* header) {
    ui::Constraints constraints = ui::prepareConstraints(header, [this](ui::ConstraintMaker& make) {
        make.top.equalTo(contentView());
        make.leading.equalTo(contentView());
        make.trailing.equalTo(contentView());
        make.height.equalTo(kHeaderHeight);
    });
    const ui::Constraints table =
        ui::prepareConstraints(tableView(), [this, header](ui::ConstraintMaker& make) {
            make.top.equalTo(header->bottom());
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
            make.bottom.equalTo(contentView());
        });
    // The header's four constraints and the table's four go into one list, so one call activates
    // or deactivates both.
    constraints.insert(constraints.end(), table.begin(), table.end());
    return constraints;
}

const ui::Constraints& MeViewController::meInfoViewConstraints() {
    // The set is built once on first use and reused on every later swap.
    if (_meInfoViewConstraints.empty()) {
        _meInfoViewConstraints = headerConstraints(meInfoView());
    }
    return _meInfoViewConstraints;
}

const ui::Constraints& MeViewController::meInfoTempViewConstraints() {
    if (_meInfoTempViewConstraints.empty()) {
        _meInfoTempViewConstraints = headerConstraints(meInfoTempView());
    }
    return _meInfoTempViewConstraints;
}

void MeViewController::handleNotification() {
    // Unlike the menu screens, the message centre is pushed with the tab bar left visible.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(ui::ViewController::create<MeNotificationCenter>(), true);
    }
}

void MeViewController::pushHidingTabBar(const ui::ViewControllerPtr& screen) {
    // Nothing is pushed outside a navigation controller.
    if (ui::NavigationController* navigation = navigationController()) {
        screen->setHidesBottomBarWhenPushed(true);
        navigation->pushViewController(screen, true);
    }
}

void MeViewController::handleSettings() {
    pushHidingTabBar(ui::ViewController::create<SettingViewController>());
}

void MeViewController::handleAccountManagement() {
    pushHidingTabBar(ui::ViewController::create<MyAccountViewController>());
}

void MeViewController::handleInfoButton() {
    // The signed-out header's button opens the login screen.
    pushHidingTabBar(ui::ViewController::create<NewLoginViewController>());
}

void MeViewController::handleShareBarButton() {
    kits::ShareContent content;
    content.content = QString::fromUtf8(kShareText);
    content.image = kits::ShareKit::imageWithData(pngOfImageNamed("QuellaryIcon"));
    // The share title repeats the body text.
    content.title = content.content;
    content.url = foundation::Settings::shared().string(QLatin1String(kMakerUrlKey));
    content.mediaType = kits::kShareMediaTypeNews;
    kits::ShareContainer container = kits::ShareKit::container();
    // On iPad the share sheet is anchored to the share button, with its arrow pointing up.
    container.setIPadContainerWithViewArrowDirect(_shareButton, kits::kShareArrowDirectionUp);
    kits::ShareKit::showShareActionSheet(
        container, {}, content, true, {}, {},
        [](kits::ShareResponseState state, const kits::ShareError& error) {
            if (state == kits::ShareResponseState::Success) {
                foundation::log(QString::fromUtf8(kShareSucceeded));
            } else if (state == kits::ShareResponseState::Fail) {
                foundation::log(QString::fromUtf8(kShareFailed).arg(error.code).arg(error.description));
            }
        });
}

int MeViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    // Section and row counts come straight from MeTableModel, which also drives the screen table
    // in tableViewDidSelectRowAtIndexPath.
    return _meTableModel.sections();
}

int MeViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    return _meTableModel.rowsInSection(section);
}

ui::TableViewCell* MeViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                    const ui::IndexPath& indexPath) {
    auto* cell = static_cast<MeTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    const QVariantMap row = _meTableModel.fetchTableContentWithSectionInRow(indexPath.section, indexPath.row);
    // Cells are reused, so the image and title are set for every row.
    cell->cellImageView()->setImage(ui::imageNamed(row.value(QStringLiteral("image")).toString()));
    cell->cellTitleLabel()->setText(row.value(QStringLiteral("title")).toString());
    cell->setNeedsUpdateConstraints();
    // This runs the cell's one-time constraint setup before the cell is returned.
    cell->updateConstraintsIfNeeded();
    return cell;
}

double MeViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                          const ui::IndexPath& /*indexPath*/) {
    // Every menu row is 45 points high, matching the fixed content height.
    return kRowHeight;
}

double MeViewController::tableViewHeightForHeaderInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // Each section gets a 5-point header and footer, so two sections are 10 points apart.
    return kSectionGap;
}

double MeViewController::tableViewHeightForFooterInSection(ui::TableView* /*tableView*/, int /*section*/) {
    return kSectionGap;
}

ui::View* MeViewController::tableViewViewForHeaderInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // A new plain view in the page background colour is made for each call.
    auto* gap = new ui::View;
    gap->setBackgroundColor(OrdersStyle::pageBackground());
    return gap;
}

ui::View* MeViewController::tableViewViewForFooterInSection(ui::TableView* tableView, int section) {
    // Footers reuse the header gap view.
    return tableViewViewForHeaderInSection(tableView, section);
}

// The login test reads the store at each tap, so a login made elsewhere opens the rows at once.
void MeViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                        const ui::IndexPath& indexPath) {
    if (shouldGoToLoginViewController()) {
        // While signed out, every row opens the login screen instead.
        pushHidingTabBar(ui::ViewController::create<NewLoginViewController>());
        tableView->deselectRowAtIndexPathAnimated(indexPath, true);
        return;
    }
    // Laid out section by section and row by row like MeTableModel, so the two must change
    // together; the array has four sections of two slots, and the empty slots stand where a
    // section has only one row.
    const std::function<ui::ViewControllerPtr()> screens[][2] = {
        {[] { return ui::ViewController::create<WholeBillViewController>(); },
         [] { return ui::ViewController::create<MyGiftViewController>(); }},
        {[] { return ui::ViewController::create<MyWalletViewController>(); },
         [] { return ui::ViewController::create<ConcernCalendarViewController>(); }},
        {[] { return ui::ViewController::create<AppraiseContainerViewController>(); }, {}},
        {[] { return ui::ViewController::create<kits::FeedbackViewController>(); }, {}},
    };
    // An empty slot pushes nothing.
    if (const auto& screen = screens[indexPath.section][indexPath.row]) {
        pushHidingTabBar(screen());
    }
    // The row is deselected whether or not a screen was pushed.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

ui::ScrollView* MeViewController::scrollView() {
    // Created once on first use; loadView and updateViewConstraints both reach it through here.
    if (!_scrollView) {
        _scrollView = new ui::ScrollView;
        _scrollView->setShowsHorizontalScrollIndicator(false);
        _scrollView->setShowsVerticalScrollIndicator(false);
        // With no bounce and no indicators, the page moves only within its fixed content size.
        _scrollView->setBounces(false);
        _scrollView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _scrollView;
}

ui::View* MeViewController::contentView() {
    if (!_contentView) {
        _contentView = new ui::View;
        _contentView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _contentView;
}

// The account management action is wired once, when the header is first made.
MeInfoView* MeViewController::meInfoView() {
    if (!_meInfoView) {
        _meInfoView.reset(new MeInfoView);
        _meInfoView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _meInfoView->meAccountManagementButton()->addActionForControlEvents(
            [this] { handleAccountManagement(); }, ui::ControlEventTouchUpInside);
    }
    return _meInfoView.get();
}

// The login button's action is wired once, when this header is first made.
MeInfoTempView* MeViewController::meInfoTempView() {
    if (!_meInfoTempView) {
        _meInfoTempView.reset(new MeInfoTempView);
        _meInfoTempView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _meInfoTempView->infoButton()->addActionForControlEvents([this] { handleInfoButton(); },
                                                                 ui::ControlEventTouchUpInside);
    }
    return _meInfoTempView.get();
}

ui::TableView* MeViewController::tableView() {
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Plain);
        _tableView->setBackgroundColor(OrdersStyle::pageBackground());
        _tableView->setShowsHorizontalScrollIndicator(false);
        _tableView->setShowsVerticalScrollIndicator(false);
        _tableView->setBounces(false);
        // An empty footer view closes the table after its last row.
        _tableView->setTableFooterView(new ui::View);
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

void MeViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The scroll view and content view are pinned only once; the header constraints below are
        // applied on every pass.
        ScreenLayout::fillBelowTopLayoutGuide(this, scrollView());
        ui::makeConstraints(contentView(), [this](ui::ConstraintMaker& make) {
            make.edges.equalTo(scrollView());
            // The content is as wide as the screen and 454 points high, so it fixes the scroll
            // view's content size.
            make.width.equalTo(ui::Screen::mainScreen().bounds().width());
            make.height.equalTo(kContentHeight);
        });
        _didSetupConstraints = true;
    }
    // Only the set of the header now on the page is activated; the other's was deactivated when it
    // was removed.
    if (_meInfoView && _meInfoView->superview()) {
        ui::LayoutConstraint::activateConstraints(meInfoViewConstraints());
    }
    if (_meInfoTempView && _meInfoTempView->superview()) {
        ui::LayoutConstraint::activateConstraints(meInfoTempViewConstraints());
    }
    ui::ViewController::updateViewConstraints();
}
