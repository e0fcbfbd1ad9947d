#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantList>
#include <optional>

class OrangeButtonView;

// "收货人信息": the user's delivery addresses from "/user/getAddressList", fetched at every
// appearance, the default one marked "【默认】". "新增收货地址" opens the editor for a new address, a
// row opens it for that address; the editor's result shows when it pops back.
class CargoReceiverViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] OrangeButtonView* orangeButtonView();
    // The reply's addresses; empty until the first successful reply.
    [[nodiscard]] const std::optional<QVariantList>& cargoReceiverArray() const {
        return _cargoReceiverArray;
    }

    void startFetchingCargoReceiverInfoFromServer();
    void handleReceivedInfoDictWithInfoDict(const QVariant& reply);
    void handleOrangeButton();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    QPointer<ui::TableView> _tableView;
    QPointer<OrangeButtonView> _orangeButtonView;
    APIModel _apiModel;
    std::optional<QVariantList> _cargoReceiverArray;
    bool _didSetupConstraints = false;
};
