#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

// "交易记录": the wallet's payments of page "0" of "/wallet/getWalletDetail", fetched once when the
// view loads: payment type, amount, "交易成功" and the time of each. "清空" only writes to the log.
class MyWalletDealRecordViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    // The reply's records; empty until a successful reply.
    [[nodiscard]] const std::optional<QVariantList>& recordArray() const { return _recordArray; }

    void handleWalletDetailWithInfoDict(const QVariant& reply);
    void handleClearButton();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;

private:
    QPointer<ui::TableView> _tableView;
    APIModel _apiModel;
    std::optional<QVariantList> _recordArray;
    bool _didSetupConstraints = false;
};
