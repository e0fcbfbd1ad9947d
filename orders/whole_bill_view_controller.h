#pragma once

#include "orders/whole_bill_list.h"
#include "platform/foundation/notification_center.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <optional>

// "全部订单": every order of the user, one section per order headed by its shop and status, one
// row per product. A row opens the order detail. The list is fetched when the screen loads and
// again whenever "UPDATE_WHOLE_BILL_LIST" is posted; a failed fetch keeps what it showed.
class WholeBillViewController : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";

    WholeBillViewController();
    ~WholeBillViewController() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] const std::optional<WholeBillList>& wholeBillList() const { return _wholeBillList; }

    void fetchOrderList();
    void handleGetAllOrderWithInfoDict(const QVariant& reply);

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView* tableView, int section) override;
    ui::View* tableViewViewForFooterInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    double tableViewHeightForFooterInSection(ui::TableView* tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    QPointer<ui::TableView> _tableView;
    APIModel _apiModel;
    std::optional<WholeBillList> _wholeBillList;
    foundation::NotificationCenter::Token _updateObserver = 0;
    bool _didSetupConstraints = false;
};
