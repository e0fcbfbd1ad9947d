#pragma once

#include "orders/me_info_views.h"
#include "orders/me_table_model.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// The fourth tab, "我的": a header with the signed-in user's photo, nickname, level and balance
// and the "账户管理" button, or "点击登录" while nobody is signed in; below it a fixed menu to the
// orders, gifts, wallet, follow calendar, reviews and feedback, each behind the login test. The bar
// leads to the message centre, the settings and the app's share sheet. The header follows the
// store's `userIsLogin` at load and on "UPDATE_ME_VIEW"; every appearance refills the profile.
class MeViewController : public ui::ViewController,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kUpdateMeViewNotification = "UPDATE_ME_VIEW";
    static constexpr auto kCellIdentifier = "Cell";

    MeViewController();
    ~MeViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] const MeTableModel& meTableModel() const { return _meTableModel; }
    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] MeInfoView* meInfoView();
    [[nodiscard]] MeInfoTempView* meInfoTempView();
    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] ui::Button* settingsButton() const { return _settingsButton; }
    [[nodiscard]] ui::Button* shareButton() const { return _shareButton; }

    void handleUpdateMeView();
    void fillMeInfoViewWithInfo();
    // True while the stored access token is missing or empty, read at each call.
    [[nodiscard]] bool shouldGoToLoginViewController() const;

    void addMeInfoViewToSuperview();
    void removeMeInfoViewFromSuperview();
    void addMeInfoTempViewToSuperview();
    void removeMeInfoTempViewFromSuperview();

    void handleNotification();
    void handleSettings();
    void handleShareBarButton();
    void handleAccountManagement();
    void handleInfoButton();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView* tableView, int section) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView* tableView, int section) override;
    ui::View* tableViewViewForFooterInSection(ui::TableView* tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] const ui::Constraints& meInfoViewConstraints();
    [[nodiscard]] const ui::Constraints& meInfoTempViewConstraints();
    [[nodiscard]] ui::Constraints headerConstraints(ui::View* header);
    // Pushes the screen of the menu row, hiding the tab bar.
    void pushHidingTabBar(const ui::ViewControllerPtr& screen);

    MeTableModel _meTableModel;
    APIModel _apiModel;
    ui::ScrollView* _scrollView = nullptr;
    ui::View* _contentView = nullptr;
    // The header of the other login state is out of the page: the screen keeps it.
    ui::StrongView<MeInfoView> _meInfoView;
    ui::StrongView<MeInfoTempView> _meInfoTempView;
    ui::TableView* _tableView = nullptr;
    ui::Button* _settingsButton = nullptr;
    ui::Button* _shareButton = nullptr;
    ui::Constraints _meInfoViewConstraints;
    ui::Constraints _meInfoTempViewConstraints;
    foundation::NotificationCenter::Token _updateObserver = 0;
    bool _didSetupConstraints = false;
};
