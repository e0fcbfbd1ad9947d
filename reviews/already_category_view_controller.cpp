/*
 * Shows the signed-in user's written reviews as a table backed by AlreadyCellViewModel.
 * viewDidLoad, a pull on the refresh control and the update notification all ask the model for
 * page 0. A drag that ends past the content asks for the next page. Each successful reply ends the
 * pull and reloads the table, which then reads its rows back from the model by index. The same
 * setContentOf step fills a real row in fillAlreadyCell and the off-screen template cell in
 * alreadyCellHeight, so a row is measured with the same text and pictures it shows.
 */
#include "reviews/already_category_view_controller.h"

#include "platform/foundation/notification_center.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "reviews/already_cell.h"
#include "reviews/reviews_style.h"

namespace {

// The table is pinned one point below the view's top edge.
constexpr double kTableTop = 1;

void setContentOf(AlreadyCell* cell, const AlreadyCellViewModel& model, int row) {
    cell->setContent(model.contentAtIndex(row));
    cell->setContentTitle(model.contentTitleAtIndex(row));
    const QList<QUrl> images = model.imagesAtIndex(row);
    // A reused cell may still hold an earlier review's pictures, so a review without any clears
    // them as well as hiding the strip.
    if (images.isEmpty()) {
        cell->setContentImages({});
        cell->hideImageCollection();
    } else {
        cell->setContentImages(images);
        cell->showImageCollection();
    }
    cell->reloadData();
}

} // namespace

void fillAlreadyCell(AlreadyCell* cell, const AlreadyCellViewModel& model, int row) {
    cell->setBarTitle(model.barTitleAtIndex(row));
    cell->setBarTime(model.barTimeAtIndex(row));
    setContentOf(cell, model, row);
    cell->layoutIfNeeded();
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
}

double alreadyCellHeight(AlreadyCell* templateCell, const AlreadyCellViewModel& model, int row,
                         double width) {
    // Only the content part is filled; the bar always has the fixed height the cell gives it, so
    // its texts cannot change the measured height.
    setContentOf(templateCell, model, row);
    templateCell->setNeedsUpdateConstraints();
    templateCell->updateConstraintsIfNeeded();
    // One point is added to the compressed height, so a cell that compresses to 120 at this width
    // gives a row of 121.
    return templateCell->compressedHeightForWidth(width) + 1;
}

AlreadyCellView::AlreadyCellView()
    : _tableView(new ui::TableView(ui::TableViewStyle::Plain)) {
    _tableView->setBackgroundColor(ReviewsStyle::clear());
    _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
    _tableView->setSeparatorColor(ReviewsStyle::lineGray());
    _tableView->setSeparatorInset({});
    _tableView->setTableFooterView(new ui::View());
    _tableView->registerClassForCellReuseIdentifier<AlreadyCell>(
        QLatin1String(AlreadyCell::kReuseIdentifier));
    // The view is both data source and delegate, so every row count, cell, height and drag-end
    // event below comes back to this one object.
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_tableView);

    auto* refreshControl = new ui::RefreshControl();
    refreshControl->setAttributedTitle(ui::AttributedString(QString::fromUtf8(kRefreshTitle)));
    refreshControl->setTintColor(ReviewsStyle::gray());
    // A pull reloads from page 0, the same as the update notification.
    refreshControl->addActionForControlEvents([this] { refreshData(); }, ui::ControlEventValueChanged);
    _tableView->addSubview(refreshControl);
    // Held through a QPointer, so endRefreshing does nothing once the control has been destroyed.
    _weakRefreshControl = refreshControl;

    _updateObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kUpdateAlreadyListNotification), [this] { loadAlreadyInfoFromServer(); }, this);
}

AlreadyCellView::~AlreadyCellView() {
    // The observer's closure captures this, so it is removed here before the view goes away.
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

AlreadyCellViewModel* AlreadyCellView::alreadyCellViewModel() {
    // The model is made on first use, by whichever call comes first: the first load, a row count
    // or the notification.
    if (!_alreadyCellViewModel) {
        _alreadyCellViewModel = AlreadyCellViewModel::create();
        _alreadyCellViewModel->onSuccess =
            ui::whileViewLoaded(this, &AlreadyCellView::handleUpdateInfoFromServer);
        // A failure only ends the pull; the rows stay as they were.
        _alreadyCellViewModel->onFailure = ui::whileViewLoaded(
            this, [](AlreadyCellView& list, const QString& /*message*/) { list.endRefreshing(); });
    }
    return _alreadyCellViewModel.get();
}

void AlreadyCellView::loadAlreadyInfoFromServer() {
    alreadyCellViewModel()->loadAlreadyInfoFromServer();
}

void AlreadyCellView::refreshData() {
    loadAlreadyInfoFromServer();
}

void AlreadyCellView::reloadData() {
    _tableView->reloadData();
}

// Called on both success and failure, so the pull's spinner never stays up after a reply.
void AlreadyCellView::endRefreshing() {
    if (_weakRefreshControl) {
        _weakRefreshControl->endRefreshing();
    }
}

void AlreadyCellView::handleUpdateInfoFromServer() {
    endRefreshing();
    reloadData();
}

void AlreadyCellView::updateConstraints() {
    // The constraints are added once; later passes skip them so the table does not gain duplicate
    // constraints.
    if (!_didSetupConstraints) {
        ui::makeConstraints(_tableView, [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kTableTop);
            make.leading.equalTo(this);
            make.trailing.equalTo(this);
            make.bottom.equalTo(this);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

int AlreadyCellView::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // Every section has the same rows: the model keeps a single flat list.
    return alreadyCellViewModel()->count();
}

ui::TableViewCell* AlreadyCellView::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    // The cast holds because the constructor registered AlreadyCell for this identifier.
    auto* cell = static_cast<AlreadyCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(AlreadyCell::kReuseIdentifier)));
    fillAlreadyCell(cell, *alreadyCellViewModel(), indexPath.row);
    return cell;
}

double AlreadyCellView::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                         const ui::IndexPath& indexPath) {
    auto* cell = static_cast<AlreadyCell*>(
        tableView->templateCellForReuseIdentifier(QLatin1String(AlreadyCell::kReuseIdentifier)));
    // Heights are measured at the table's current width, so rows whose text wraps get taller on a
    // narrower table.
    return alreadyCellHeight(cell, *alreadyCellViewModel(), indexPath.row, tableView->bounds().width());
}

// A written review only shows: a tap selects nothing, and a listener is offered nothing to press.
bool AlreadyCellView::tableViewShouldHighlightRowAtIndexPath(ui::TableView* /*tableView*/,
                                                             const ui::IndexPath& /*indexPath*/) {
    return false;
}

void AlreadyCellView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView* scrollView,
                                                             bool /*decelerate*/) {
    // Example: content 1000 tall, offset 450 and view 600 tall leave 550 of content below the top,
    // less than 600, so the next page is asked for. The model itself refuses while a page is under
    // way or at the list's end.
    const double height = scrollView->bounds().height();
    const double offsetY = scrollView->contentOffset().y();
    if (scrollView->contentSize().height() - offsetY < height) {
        alreadyCellViewModel()->loadNextPageFromServer();
    }
}

void AlreadyCategoryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Creates the list view if needed and starts the first page-0 load.
    alreadyCellView()->loadAlreadyInfoFromServer();
}

AlreadyCellView* AlreadyCategoryViewController::alreadyCellView() {
    // A QPointer is null again once the view has been destroyed, so a later call builds a new one.
    if (!_alreadyCellView) {
        _alreadyCellView = new AlreadyCellView();
        _alreadyCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _alreadyCellView;
}
