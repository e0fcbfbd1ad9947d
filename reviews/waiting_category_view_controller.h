#pragma once

#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"
#include "reviews/review_list_tab.h"
#include "reviews/waiting_cell_view_model.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

class WaitingCell;

// Fills a pending row from the model's item at `row`; its "去评价" reports the cell to
// `selectedCommentButton`.
void fillWaitingCell(WaitingCell* cell, const WaitingCellViewModel& model, int row,
                     std::function<void(WaitingCell*)> selectedCommentButton);
// Pushes the review editor for the pending item onto the navigation stack that holds `screen`;
// an empty item (a row whose list is being reloaded) opens nothing.
void pushAppraiseDetail(ui::ViewController* screen, const QVariantMap& item);

// The list of products that wait for a review. It loads again when "UPDATE_WAITING_LIST" is
// posted; a row's "去评价" reports the row and its item.
class WaitingCellView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr auto kUpdateWaitingListNotification = "UPDATE_WAITING_LIST";

    WaitingCellView();
    ~WaitingCellView() override;

    [[nodiscard]] ui::TableView* tableView() const { return _tableView; }
    [[nodiscard]] WaitingCellViewModel* waitingCellViewModel();
    void setAppraiseButtonClicked(std::function<void(int row, const QVariantMap& item)> block) {
        _appraiseButtonClicked = std::move(block);
    }

    void loadAlreadyInfoFromServer();
    void reloadData();

    void updateConstraints() override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    bool tableViewShouldHighlightRowAtIndexPath(ui::TableView* tableView,
                                                const ui::IndexPath& indexPath) override;

private:
    void handleSelectedCommentButton(WaitingCell* cell);

    ui::TableView* _tableView;
    std::shared_ptr<WaitingCellViewModel> _waitingCellViewModel;
    std::function<void(int, const QVariantMap&)> _appraiseButtonClicked;
    quint64 _updateObserver = 0;
    bool _didSetupConstraints = false;
};

// The pending tab of the my-reviews screen: the pending list, which opens the review editor.
class WaitingCategoryViewController : public ReviewListTab {
    Q_OBJECT

public:
    void viewDidLoad() override;

    [[nodiscard]] WaitingCellView* waitingCellView();

protected:
    [[nodiscard]] ui::View* listView() override { return waitingCellView(); }

private:
    void handleAppraiseButtonClickedWithInfoDict(int row, const QVariantMap& item);

    QPointer<WaitingCellView> _waitingCellView;
};
