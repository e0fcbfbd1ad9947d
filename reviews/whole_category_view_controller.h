/*
 * Declares the reviews controller that serves as its own table's data source and delegate. The
 * lazily built table and view models are exposed as accessors, and the notification name, more-row
 * title and more-row height are public constants.
 */
#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "reviews/already_cell_view_model.h"
#include "reviews/waiting_cell_view_model.h"

#include <QPointer>
#include <functional>
#include <memory>

// Forward declarations suffice, since only pointers to these cells appear here.
class AlreadyCell;
class WaitingCell;

// The all-reviews tab of the my-reviews screen: the pending products above the first page of the
// written reviews, which end with "查看更多评价" when there are any. Both lists load again when
// "UPDATE_WHOLE_LIST" is posted; the tab posts it itself for its first load.
class WholeCategoryViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    Q_OBJECT

public:
    // Posting this name anywhere makes the tab reload both lists.
    static constexpr auto kUpdateWholeListNotification = "UPDATE_WHOLE_LIST";
    // Text of the more row, copied into _loadMoreTitle in viewDidLoad.
    static constexpr auto kLoadMoreTitle = "查看更多评价";
    // Height returned for the more row only.
    static constexpr double kMoreRowHeight = 40;

    ~WholeCategoryViewController() override;

    // The block runs on a tap of the more row; left empty, such a tap only deselects.
    void setWholeCategoryLoadMoreClicked(std::function<void()> block) {
        _wholeCategoryLoadMoreClicked = std::move(block);
    }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    // Each of these builds its object on first call and returns the same one afterwards.
    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] WaitingCellViewModel* waitingCellViewModel();
    [[nodiscard]] AlreadyCellViewModel* alreadyCellViewModel();
    // False until the first successful load, then set from the already model's hasData.
    [[nodiscard]] bool isShowLoadMore() const { return _isShowLoadMore; }

    void handleUpdateWholeListNotification();
    void reloadData();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView* tableView, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView* tableView, int section) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void handleUpdateInfoFromServer();
    void handleSelectedCommentButton(WaitingCell* cell);
    // True only for the trailing row of section 1 while _isShowLoadMore is set.
    [[nodiscard]] bool isMoreRow(const ui::IndexPath& indexPath);

    std::function<void()> _wholeCategoryLoadMoreClicked;
    // Nulls itself if the table is destroyed, which lets tableView() rebuild it.
    QPointer<ui::TableView> _tableView;
    std::shared_ptr<WaitingCellViewModel> _waitingCellViewModel;
    std::shared_ptr<AlreadyCellViewModel> _alreadyCellViewModel;
    // Adds the extra row to section 1 and gates isMoreRow.
    bool _isShowLoadMore = false;
    QString _loadMoreTitle;
    // Stays 0 until viewDidLoad registers the observer.
    quint64 _updateObserver = 0;
    // Guards the one-time edges constraint in updateViewConstraints.
    bool _didSetupConstraints = false;
};
