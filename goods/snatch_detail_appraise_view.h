#pragma once

#include "goods/snatch_detail_appraise_model.h"
#include "platform/ui/lists/table_view.h"

#include <functional>
#include <memory>

class SnatchDetailAppraiseCell;

// A table of a product's reviews. In brief mode (see-more row shown) it ends with a row that opens
// the full list; in full mode the next page comes when the user drags past the end. Its intrinsic
// height is the table's content height, so a page that holds it grows as reviews arrive.
class SnatchDetailAppraiseView : public ui::View,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kMoreRowHeight = 40;
    // The block with its see-more row shows at most this many reviews, however many the reply holds:
    // it is sized to all its rows, each measured, and the full list is one tap away.
    static constexpr int kMostBriefReviews = 20;

    SnatchDetailAppraiseView();

    [[nodiscard]] ui::TableView* tableView() const { return _tableView; }
    [[nodiscard]] SnatchDetailAppraiseModel* appraiseModel();

    void setProductId(const QString& productId);
    void startFetchingBriefCommentFromServer();
    void startFetchingCommentFromServer();
    void showLoadMore();
    void hideLoadMore();
    [[nodiscard]] bool isShowLoadMore() const { return _isShowLoadMore; }
    [[nodiscard]] const QString& loadMoreTitle() const { return _loadMoreTitle; }
    void setLoadMoreTitle(const QString& title);
    void setLoadMoreClicked(std::function<void()> block) { _loadMoreClicked = std::move(block); }
    [[nodiscard]] double tableHeight() const { return _tableHeight; }
    void reloadData();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView, bool decelerate) override;

private:
    void handleSuccess();
    void handleFailureWithString(const QString& message);
    [[nodiscard]] bool isMoreRow(const ui::IndexPath& indexPath);
    [[nodiscard]] int numberOfReviewRows();
    void fillCell(SnatchDetailAppraiseCell* cell, int index);

    ui::TableView* _tableView;
    std::shared_ptr<SnatchDetailAppraiseModel> _appraiseModel;
    bool _isShowLoadMore = false;
    QString _loadMoreTitle;
    double _tableHeight = 0;
    std::function<void()> _loadMoreClicked;
    bool _didSetupConstraints = false;
};
