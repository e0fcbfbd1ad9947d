/*
 * Builds the settings screen as five fixed-height rows stacked down the page. One row pushes the
 * message settings screen. Two switch rows keep their positions in user defaults under their
 * titles. Two plain rows clear the image cache or report reachability in a notice. Every row is
 * made lazily by its getter, so loadView, the handlers and updateViewConstraints share the same
 * instances. Constraints are built once, each row's top tied to the row above. The bar is restyled
 * orange on each appearance.
 */
#include "widgets/setting_view_controller.h"

#include "platform/net/images/image_loader.h"
#include "platform/net/reachability/reachability.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "widgets/message_setting_view.h"
#include "widgets/message_setting_view_controller.h"
#include "widgets/orange_navigation_bar.h"
#include "widgets/prompt_alert.h"
#include "widgets/setting_normal_cell_view.h"
#include "widgets/setting_switch_cell_view.h"
#include "widgets/widget_style.h"

namespace {

constexpr auto kTitle = "设置";
constexpr auto kMessageSettingTitle = "消息设置";
constexpr auto kClearCacheTitle = "清除缓存";
constexpr auto kDiagnoseNetworkTitle = "诊断网络";
constexpr auto kCacheClearedMessage = "缓存已清除";

// Row height and gaps in points; the larger gap before the cache row sets the last two rows apart
// as a group.
constexpr double kRowHeight = 45;
constexpr double kFirstRowTop = 8;
constexpr double kRowGap = 1;
constexpr double kGroupGap = 10;

// Maps a reachability status to its notice text; NotReachable and any value outside the listed
// cases share the final message.
QString networkMessage(net::NetworkStatus status) {
    switch (status) {
    case net::NetworkStatus::ReachableViaWiFi:
        return QStringLiteral("当前通过Wifi连接");
    case net::NetworkStatus::ReachableViaWWAN:
        return QStringLiteral("当前通过运营商网络（2G/3G/4G/EDGE/CDMA）连接");
    case net::NetworkStatus::NotReachable:
        break;
    }
    return QStringLiteral("当前网络不可达，请检查网络连接");
}

} // namespace

void SettingViewController::loadView() {
    setView(new ui::View(ui::Screen::mainScreen().bounds()));
    view()->setBackgroundColor(WidgetStyle::pageBackground());
    view()->addSubview(messageSettingView());
    view()->addSubview(locationCellView());
    view()->addSubview(saveModeCellView());
    view()->addSubview(clearCacheCellView());
    view()->addSubview(diagnoseNetworkCellView());
    // Requests a constraint pass so updateViewConstraints builds the row layout.
    view()->setNeedsUpdateConstraints();
}

void SettingViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QString::fromUtf8(kTitle));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
}

void SettingViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Done on every appearance, so the bar is orange here even after another screen in the same
    // navigation controller changed it.
    styleOrangeNavigationBarOf(this);
}

MessageSettingView* SettingViewController::messageSettingView() {
    if (!_messageSettingView) {
        _messageSettingView = new MessageSettingView;
        _messageSettingView->titleLabel()->setText(QString::fromUtf8(kMessageSettingTitle));
        _messageSettingView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _messageSettingView->addActionForControlEvents([this] { handleMessageSetting(); },
                                                       ui::ControlEventTouchUpInside);
    }
    return _messageSettingView;
}

SettingSwitchCellView* SettingViewController::locationCellView() {
    if (!_locationCellView) {
        // The title doubles as the user-defaults key, so changing this text loses the stored
        // position.
        _locationCellView = SettingSwitchCellView::rowWithTitle(QString::fromUtf8(kLocationTitle));
    }
    return _locationCellView;
}

SettingSwitchCellView* SettingViewController::saveModeCellView() {
    if (!_saveModeCellView) {
        _saveModeCellView = SettingSwitchCellView::rowWithTitle(QString::fromUtf8(kSaveModeTitle));
    }
    return _saveModeCellView;
}

SettingNormalCellView* SettingViewController::clearCacheCellView() {
    if (!_clearCacheCellView) {
        _clearCacheCellView = makeNormalCellView(kClearCacheTitle, &SettingViewController::handleClearCache);
    }
    return _clearCacheCellView;
}

SettingNormalCellView* SettingViewController::diagnoseNetworkCellView() {
    if (!_diagnoseNetworkCellView) {
        _diagnoseNetworkCellView =
            makeNormalCellView(kDiagnoseNetworkTitle, &SettingViewController::handleDiagnoseNetwork);
    }
    return _diagnoseNetworkCellView;
}

SettingNormalCellView* SettingViewController::makeNormalCellView(const char* title,
                                                                 void (SettingViewController::*action)()) {
    auto* cell = new SettingNormalCellView;
    cell->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell->titleLabel()->setText(QString::fromUtf8(title));
    // The member pointer is called on this controller, so each plain row runs its own handler
    // here.
    cell->addActionForControlEvents([this, action] { (this->*action)(); }, ui::ControlEventTouchUpInside);
    return cell;
}

void SettingViewController::handleMessageSetting() {
    // Without a navigation controller the tap does nothing.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->pushViewController(ui::ViewController::create<MessageSettingViewController>(), true);
    }
}

// The images loaded for the screens are the only cache the app keeps; the row empties it for real
// before it says so.
void SettingViewController::handleClearCache() {
    net::ImageLoader::shared().clearCache();
    showPromptAlert(QString::fromUtf8(kCacheClearedMessage));
}

void SettingViewController::handleDiagnoseNetwork() {
    // The status is read at tap time, so each tap reports the connection as it is then.
    const auto status = net::Reachability::reachabilityForInternetConnection().currentReachabilityStatus();
    showPromptAlert(networkMessage(status));
}

void SettingViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // Rows in top-to-bottom order with the gap above each; reordering this table reorders the
        // screen.
        const struct {
            ui::View* row;
            double gap;
        } rows[] = {
            {messageSettingView(), kFirstRowTop}, {locationCellView(), kRowGap},
            {saveModeCellView(), kRowGap},        {clearCacheCellView(), kGroupGap},
            {diagnoseNetworkCellView(), kRowGap},
        };
        // above holds the previous row, null for the first, which is tied to the top layout guide
        // instead. Example: the first row's top is 8 below the guide and the next two follow at
        // 1-point gaps. The cache row's top is then 8 + 3×45 + 2×1 + 10 = 155 points below the
        // guide.
        ui::View* above = nullptr;
        for (const auto& entry : rows) {
            ui::makeConstraints(entry.row, [&](ui::ConstraintMaker& make) {
                make.leading.equalTo(view());
                make.trailing.equalTo(view());
                make.height.equalTo(kRowHeight);
                if (above) {
                    make.top.equalTo(above->bottom()).offset(entry.gap);
                } else {
                    make.top.equalTo(topLayoutGuide()->bottom()).offset(entry.gap);
                }
            });
            above = entry.row;
        }
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}
