/*
 * Shows a product's reviews in a table whose rows come from a lazily made review model, with an
 * optional see-more row at the end. In brief mode the review rows are capped, and tapping the
 * extra row calls the see-more block. In full mode, a drag past the end asks for the next page.
 * Every model reply reloads the table. Row heights come from a template cell that adds fixed parts
 * to the measured text, while the real cells are filled from the model row by row.
 */
#include "goods/snatch_detail_appraise_view.h"

#include "goods/goods_style.h"
#include "goods/page_layout.h"
#include "goods/snatch_detail_appraise_cell.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "reviews/more_cell.h"

#include <algorithm>
#include <typeinfo>

namespace {
constexpr auto kLoadMoreTitle = "查看更多评价";
} // namespace

SnatchDetailAppraiseView::SnatchDetailAppraiseView()
    : _tableView(new ui::TableView(ui::TableViewStyle::Plain))
    , _loadMoreTitle(QString::fromUtf8(kLoadMoreTitle)) {
    setBackgroundColor(GoodsStyle::white());
    _tableView->setSeparatorColor(GoodsStyle::reviewSeparator());
    _tableView->setSeparatorInset({});
    _tableView->setTableFooterView(new ui::View());
    _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
    _tableView->registerClassForCellReuseIdentifier<SnatchDetailAppraiseCell>(
        QLatin1String(SnatchDetailAppraiseCell::kReuseIdentifier));
    _tableView->registerClassForCellReuseIdentifier<MoreCell>(QLatin1String(MoreCell::kReuseIdentifier));
    // Hands over the table and the _tableHeight slot; intrinsicContentSize reports that height.
    addTableSizedToItsRows(this, _tableView, this, this, &_tableHeight);
}

SnatchDetailAppraiseModel* SnatchDetailAppraiseView::appraiseModel() {
    if (!_appraiseModel) {
        _appraiseModel = SnatchDetailAppraiseModel::create();
        // Whichever method calls first creates the model and wires its callbacks. Every method
        // here reaches the model through this getter.
        _appraiseModel->onSuccess = ui::whileViewLoaded(this, &SnatchDetailAppraiseView::handleSuccess);
        _appraiseModel->onFailure =
            ui::whileViewLoaded(this, &SnatchDetailAppraiseView::handleFailureWithString);
    }
    return _appraiseModel.get();
}

void SnatchDetailAppraiseView::setProductId(const QString& productId) {
    appraiseModel()->setProductId(productId);
}

void SnatchDetailAppraiseView::startFetchingBriefCommentFromServer() {
    appraiseModel()->startFetchingBriefCommentFromServer();
}

void SnatchDetailAppraiseView::startFetchingCommentFromServer() {
    appraiseModel()->startFetchingCommentFromServer();
}

void SnatchDetailAppraiseView::showLoadMore() {
    _isShowLoadMore = true;
    reloadData();
}

void SnatchDetailAppraiseView::hideLoadMore() {
    _isShowLoadMore = false;
    reloadData();
}

void SnatchDetailAppraiseView::setLoadMoreTitle(const QString& title) {
    _loadMoreTitle = title;
    reloadData();
}

void SnatchDetailAppraiseView::reloadData() {
    _tableView->reloadData();
}

void SnatchDetailAppraiseView::handleSuccess() {
    // Called after every reply, failed ones too, because the model calls onSuccess in both cases.
    reloadData();
}

void SnatchDetailAppraiseView::handleFailureWithString(const QString& /*message*/) {
    // The model has written the log line; the list stays as it was.
}

QSizeF SnatchDetailAppraiseView::intrinsicContentSize() const {
    // The view has no width of its own; its height is whatever the table was last sized to.
    return {kNoIntrinsicMetric, _tableHeight};
}

void SnatchDetailAppraiseView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(_tableView, [this](ui::ConstraintMaker& make) { make.edges.equalTo(this); });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

bool SnatchDetailAppraiseView::isMoreRow(const ui::IndexPath& indexPath) {
    // The see-more row sits right after the last review row. With 25 reviews in brief mode, rows 0
    // to 19 are reviews and row 20 is the see-more row.
    return _isShowLoadMore && indexPath.row == numberOfReviewRows();
}

int SnatchDetailAppraiseView::numberOfReviewRows() {
    const int count = appraiseModel()->count();
    // Caps the count at kMostBriefReviews only in brief mode; with 3 reviews the count stays 3.
    return _isShowLoadMore ? std::min(count, kMostBriefReviews) : count;
}

int SnatchDetailAppraiseView::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    return numberOfReviewRows() + (_isShowLoadMore ? 1 : 0);
}

void SnatchDetailAppraiseView::fillCell(SnatchDetailAppraiseCell* cell, int index) {
    SnatchDetailAppraiseModel* model = appraiseModel();
    cell->setUserPhotoWithUrl(model->getUserImageAtIndex(index));
    cell->setBarTitle(model->getTitleAtIndex(index));
    cell->setBarTime(model->getTimeAtIndex(index));
    cell->setContent(model->getContentAtIndex(index));
    cell->setScore(model->getScoreAtIndex(index));
    const QList<QUrl> images = model->getImageArrayAtIndex(index);
    // Cells are reused, so the no-picture branch clears any images left by a previous review and
    // hides the strip.
    if (!images.isEmpty()) {
        cell->setContentImages(images);
        cell->showImageCollection();
    } else {
        cell->setContentImages({});
        cell->hideImageCollection();
    }
    // Runs the constraints pass now, after the strip has been shown or hidden, instead of waiting
    // for the next layout.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
}

ui::TableViewCell* SnatchDetailAppraiseView::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                            const ui::IndexPath& indexPath) {
    if (isMoreRow(indexPath)) {
        auto* cell = static_cast<MoreCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(MoreCell::kReuseIdentifier)));
        cell->titleLabel()->setText(_loadMoreTitle);
        cell->setNeedsUpdateConstraints();
        cell->updateConstraintsIfNeeded();
        return cell;
    }
    auto* cell = static_cast<SnatchDetailAppraiseCell*>(tableView->dequeueReusableCellWithIdentifier(
        QLatin1String(SnatchDetailAppraiseCell::kReuseIdentifier)));
    fillCell(cell, indexPath.row);
    return cell;
}

double SnatchDetailAppraiseView::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                                  const ui::IndexPath& indexPath) {
    if (isMoreRow(indexPath)) {
        return kMoreRowHeight;
    }
    // The template cell only measures. It gets just the text, the only part that wraps, and the
    // model says whether pictures add the strip.
    auto* cell = static_cast<SnatchDetailAppraiseCell*>(
        tableView->templateCellForReuseIdentifier(QLatin1String(SnatchDetailAppraiseCell::kReuseIdentifier)));
    SnatchDetailAppraiseModel* model = appraiseModel();
    cell->setContent(model->getContentAtIndex(indexPath.row));
    const bool withPictures = !model->getImageArrayAtIndex(indexPath.row).isEmpty();
    // One more than the cell's measured content height: a content height of 115 gives 116.
    return cell->contentHeightForWidth(tableView->bounds().width(), withPictures) + 1;
}

void SnatchDetailAppraiseView::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                const ui::IndexPath& indexPath) {
    ui::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath);
    // Only a cell whose type is exactly MoreCell triggers the block, and only if a block is set. A
    // row that is not on screen has no cell, so nothing happens.
    if (cell && typeid(*cell) == typeid(MoreCell) && _loadMoreClicked) {
        // The block is copied before it runs, so it still runs in full if it replaces
        // _loadMoreClicked.
        const auto block = _loadMoreClicked;
        block();
    }
    // Every tapped row is deselected, review rows included.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void SnatchDetailAppraiseView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView,
                                                                      bool /*decelerate*/) {
    const double height = scrollView->bounds().height();
    const double offsetY = scrollView->contentOffset().y();
    const double contentHeight = scrollView->contentSize().height();
    SnatchDetailAppraiseModel* model = appraiseModel();
    // True when the content's bottom is above the view's bottom: content 1000, offset 450 and view
    // 600 give 550 < 600. It fires only in full mode and only when no request is running.
    if (contentHeight - offsetY < height && !_isShowLoadMore && !model->isFetching()) {
        // The page goes up before the request; the model steps it back if the page brings nothing
        // new.
        model->pageNumberPlusOne();
        model->startFetchingCommentFromServer();
    }
}
