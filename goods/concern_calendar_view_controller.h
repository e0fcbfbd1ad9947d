#pragma once

#include "goods/concern_calendar_model.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantMap>
#include <memory>

// The follow calendar "关注日历": the signed-in user's followed products by day of their snatch
// start, each day headed by whether it has ended or is to come. Read-only; loaded once.
class ConcernCalendarViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kCellIdentifier = "Cell";

    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    // nullptr until a list has arrived.
    [[nodiscard]] const ConcernCalendarModel* concernCalendarModel() const {
        return _concernCalendarModel.get();
    }

    void handleFollowedProductListWithInfoDict(const QVariantMap& reply);

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    ui::View* tableViewViewForHeaderInSection(ui::TableView* tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    APIModel _apiModel;
    std::unique_ptr<ConcernCalendarModel> _concernCalendarModel;
    QPointer<ui::TableView> _tableView;
    bool _didSetupConstraints = false;
};
