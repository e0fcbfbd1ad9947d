#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/refresh_control.h"
#include "platform/ui/lists/table_view.h"
#include "reviews/already_cell_view_model.h"
#include "reviews/review_list_tab.h"

#include <QPointer>
#include <memory>

class AlreadyCell;

// Fills a written review's row from the model's item at `row`.
void fillAlreadyCell(AlreadyCell* cell, const AlreadyCellViewModel& model, int row);
// The height of a written review's row at the table's width, measured with the template cell.
[[nodiscard]] double alreadyCellHeight(AlreadyCell* templateCell, const AlreadyCellViewModel& model, int row,
                                       double width);

// The list of reviews the user has written. A pull at the top, and "UPDATE_ALREADY_LIST", load it
// again from the first page; a drag past the end asks for the next page.
class AlreadyCellView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kUpdateAlreadyListNotification = "UPDATE_ALREADY_LIST";
    static constexpr auto kRefreshTitle = "更新中...";

    AlreadyCellView();
    ~AlreadyCellView() override;

    [[nodiscard]] ui::TableView* tableView() const { return _tableView; }
    [[nodiscard]] ui::RefreshControl* refreshControl() const { return _weakRefreshControl; }
    [[nodiscard]] AlreadyCellViewModel* alreadyCellViewModel();

    void loadAlreadyInfoFromServer();
    void refreshData();
    void reloadData();

    void updateConstraints() override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView, bool decelerate) override;

private:
    void handleUpdateInfoFromServer();
    void endRefreshing();

    ui::TableView* _tableView;
    QPointer<ui::RefreshControl> _weakRefreshControl;
    std::shared_ptr<AlreadyCellViewModel> _alreadyCellViewModel;
    quint64 _updateObserver = 0;
    bool _didSetupConstraints = false;
};

// The reviewed tab of the my-reviews screen.
class AlreadyCategoryViewController : public ReviewListTab {
    Q_OBJECT

public:
    void viewDidLoad() override;

    [[nodiscard]] AlreadyCellView* alreadyCellView();

protected:
    [[nodiscard]] ui::View* listView() override { return alreadyCellView(); }

private:
    QPointer<AlreadyCellView> _alreadyCellView;
};
