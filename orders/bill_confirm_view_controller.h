#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"

class BillConfirmCargoReceiverInfoView;
class BillConfirmCargoAddressInfoView;

// "确认订单" of a cart of several shops: the receiver, the address and one section per shop, each
// item with its delivery, message and total, then the grand total and "确认". It shows a sample
// order: it reads and sends nothing, and its button and arrows have no action yet.
class BillConfirmViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";
    static constexpr auto kSummaryCellIdentifier = "SummaryCell";
    static constexpr int kSummarySection = 2;
    static constexpr int kSummaryRow = 3;

    BillConfirmViewController() = default;

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] BillConfirmCargoReceiverInfoView* infoView();
    [[nodiscard]] BillConfirmCargoAddressInfoView* addressView();
    [[nodiscard]] ui::TableView* tableView();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    [[nodiscard]] static bool isSummaryRow(const ui::IndexPath& indexPath);

    BillConfirmCargoReceiverInfoView* _infoView = nullptr;
    BillConfirmCargoAddressInfoView* _addressView = nullptr;
    ui::TableView* _tableView = nullptr;
    bool _didSetupConstraints = false;
};
