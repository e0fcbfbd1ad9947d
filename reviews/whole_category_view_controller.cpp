/*
 * Drives a grouped table with two sections. Section 0 lists the waiting view model's rows. Section
 * 1 lists the already view model's rows, plus one trailing more row when that model has data.
 * viewDidLoad registers for the update notification and then posts it, so both models start
 * loading; each model's onSuccess lands in handleUpdateInfoFromServer, which recomputes
 * _isShowLoadMore and reloads the table. The table view and both view models are built lazily on
 * first access, so whichever data-source call comes first creates them. A tap on the more row runs
 * the block from setWholeCategoryLoadMoreClicked, and a waiting cell's button hands that row's
 * info to pushAppraiseDetail.
 */
#include "reviews/whole_category_view_controller.h"

#include "platform/foundation/notification_center.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "reviews/already_category_view_controller.h"
#include "reviews/already_cell.h"
#include "reviews/more_cell.h"
#include "reviews/reviews_style.h"
#include "reviews/waiting_category_view_controller.h"
#include "reviews/waiting_cell.h"

#include <QPointer>
#include <typeinfo>

namespace {

// Section indexes used by every data-source and delegate method; numberOfSectionsInTableView
// returns 2 to match them, and any section other than 0 is treated as the already section.
constexpr int kWaitingSection = 0;
constexpr int kAlreadySection = 1;
// Returned for every section by the header and footer height methods below.
constexpr double kHeaderHeight = 1;
constexpr double kFooterHeight = 5;
// Pulls the grouped table's first header and last footer out of sight.
constexpr ui::EdgeInsets kContentInset{-35, 0, -20, 0};

} // namespace

// Unregisters the observer added in viewDidLoad; its closure captures a raw this, so without this
// a later post of the notification would call into a destroyed controller.
WholeCategoryViewController::~WholeCategoryViewController() {
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

// Builds the root view by hand and puts the lazily created table in it; setNeedsUpdateConstraints
// makes updateViewConstraints run, which pins the table to the root's edges.
void WholeCategoryViewController::loadView() {
    auto* root = new ui::View();
    root->setBackgroundColor(ReviewsStyle::pageBackground());
    setView(root);
    root->addSubview(tableView());
    root->setNeedsUpdateConstraints();
}

void WholeCategoryViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    tableView()->setContentInset(kContentInset);
    _loadMoreTitle = QString::fromUtf8(kLoadMoreTitle);
    foundation::NotificationCenter& center = foundation::NotificationCenter::defaultCenter();
    // The handler runs for every post of the name, from anywhere, and reloads both lists each
    // time.
    _updateObserver = center.addObserver(
        QLatin1String(kUpdateWholeListNotification), [this] { handleUpdateWholeListNotification(); }, this);
    // Posting right after registering starts the first load through the same handler; any other
    // observer of this name is notified too.
    center.postNotificationName(QLatin1String(kUpdateWholeListNotification));
}

void WholeCategoryViewController::updateViewConstraints() {
    // updateViewConstraints can run many times; the flag keeps the edges constraint from being
    // added again on each pass.
    if (!_didSetupConstraints) {
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

ui::TableView* WholeCategoryViewController::tableView() {
    // _tableView is a QPointer, so if the table is destroyed it reads as null and the next call
    // builds a new one.
    if (!_tableView) {
        _tableView = new ui::TableView(ui::TableViewStyle::Grouped);
        _tableView->setBackgroundColor(ReviewsStyle::clear());
        _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
        _tableView->setTableFooterView(new ui::View());
        // The controller feeds the table itself, so rows, heights and taps all come from the
        // methods below.
        _tableView->setDataSource(this);
        _tableView->setDelegate(this);
        _tableView->setSeparatorInset({});
        _tableView->setSeparatorColor(ReviewsStyle::lineGray());
        // These identifiers must match the ones passed to dequeueReusableCellWithIdentifier and
        // templateCellForReuseIdentifier below.
        _tableView->registerClassForCellReuseIdentifier<WaitingCell>(QStringLiteral("WaitingCell"));
        _tableView->registerClassForCellReuseIdentifier<AlreadyCell>(QStringLiteral("AlreadyCell"));
        _tableView->registerClassForCellReuseIdentifier<MoreCell>(QLatin1String(MoreCell::kReuseIdentifier));
        // Placement comes only from the edges constraint made in updateViewConstraints.
        _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _tableView;
}

WaitingCellViewModel* WholeCategoryViewController::waitingCellViewModel() {
    if (!_waitingCellViewModel) {
        _waitingCellViewModel = WaitingCellViewModel::create();
        // Both view models report success into handleUpdateInfoFromServer, so each finished load
        // reloads the whole table with the current state of both.
        _waitingCellViewModel->onSuccess = ui::whileViewLoaded(
            this, ui::Hold::Weakly, &WholeCategoryViewController::handleUpdateInfoFromServer);
        // Failures show nothing: the rows stay as they were.
        _waitingCellViewModel->onFailure = [](const QString& /*message*/) {};
    }
    return _waitingCellViewModel.get();
}

AlreadyCellViewModel* WholeCategoryViewController::alreadyCellViewModel() {
    if (!_alreadyCellViewModel) {
        _alreadyCellViewModel = AlreadyCellViewModel::create();
        _alreadyCellViewModel->onSuccess = ui::whileViewLoaded(
            this, ui::Hold::Weakly, &WholeCategoryViewController::handleUpdateInfoFromServer);
        // As with the waiting model, a failed load leaves the rows unchanged.
        _alreadyCellViewModel->onFailure = [](const QString& /*message*/) {};
    }
    return _alreadyCellViewModel.get();
}

// Starts two independent requests; each one's success reloads the table, so one notification can
// cause two reloads, in either order.
void WholeCategoryViewController::handleUpdateWholeListNotification() {
    waitingCellViewModel()->loadAlreadyInfoFromServer();
    alreadyCellViewModel()->loadAlreadyInfoFromServer();
}

void WholeCategoryViewController::handleUpdateInfoFromServer() {
    // Recomputed on either model's success, so the more row follows the already model's latest
    // data.
    _isShowLoadMore = alreadyCellViewModel()->hasData();
    reloadData();
}

void WholeCategoryViewController::reloadData() {
    tableView()->reloadData();
}

// The more row sits just past the last already row: with 3 already rows at rows 0 to 2 and
// _isShowLoadMore set, row 3 is the more row.
bool WholeCategoryViewController::isMoreRow(const ui::IndexPath& indexPath) {
    return indexPath.section == kAlreadySection && _isShowLoadMore &&
           indexPath.row == alreadyCellViewModel()->count();
}

int WholeCategoryViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return 2;
}

int WholeCategoryViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int section) {
    if (section == kWaitingSection) {
        return waitingCellViewModel()->count();
    }
    // With 3 already rows and the more row shown this returns 4; with no data it returns the
    // model's count alone.
    return alreadyCellViewModel()->count() + (_isShowLoadMore ? 1 : 0);
}

ui::TableViewCell*
WholeCategoryViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                            const ui::IndexPath& indexPath) {
    if (indexPath.section == kWaitingSection) {
        auto* cell = static_cast<WaitingCell*>(
            tableView->dequeueReusableCellWithIdentifier(QStringLiteral("WaitingCell")));
        // The tap closure stays in a reused cell; the QPointer turns null once the controller is
        // destroyed, so a late tap does nothing.
        const QPointer<WholeCategoryViewController> weak(this);
        fillWaitingCell(cell, *waitingCellViewModel(), indexPath.row, [weak](WaitingCell* tapped) {
            if (weak) {
                weak->handleSelectedCommentButton(tapped);
            }
        });
        return cell;
    }
    // Checked before the already case because the more row's index equals the model's count and
    // has no entry in the model.
    if (isMoreRow(indexPath)) {
        auto* cell = static_cast<MoreCell*>(
            tableView->dequeueReusableCellWithIdentifier(QLatin1String(MoreCell::kReuseIdentifier)));
        cell->titleLabel()->setText(_loadMoreTitle);
        // Forces a constraint pass after the title changes, so the cell is laid out for the new
        // text before it is returned.
        cell->setNeedsUpdateConstraints();
        cell->updateConstraintsIfNeeded();
        return cell;
    }
    auto* cell = static_cast<AlreadyCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("AlreadyCell")));
    fillAlreadyCell(cell, *alreadyCellViewModel(), indexPath.row);
    return cell;
}

double WholeCategoryViewController::tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                                                     const ui::IndexPath& indexPath) {
    // Waiting and more rows have fixed heights; only already rows are measured.
    if (indexPath.section == kWaitingSection) {
        return WaitingCell::kRowHeight;
    }
    if (isMoreRow(indexPath)) {
        return kMoreRowHeight;
    }
    // The template cell is filled and measured at the table's width; it is never shown.
    auto* cell =
        static_cast<AlreadyCell*>(tableView->templateCellForReuseIdentifier(QStringLiteral("AlreadyCell")));
    return alreadyCellHeight(cell, *alreadyCellViewModel(), indexPath.row, tableView->bounds().width());
}

double WholeCategoryViewController::tableViewHeightForHeaderInSection(ui::TableView* /*tableView*/,
                                                                      int /*section*/) {
    return kHeaderHeight;
}

double WholeCategoryViewController::tableViewHeightForFooterInSection(ui::TableView* /*tableView*/,
                                                                      int /*section*/) {
    return kFooterHeight;
}

// Only the see-more row acts on a tap; the pending and written reviews only show (a pending one acts
// through its "去评价"), so a listener is offered nothing to press on them.
bool WholeCategoryViewController::tableViewShouldHighlightRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                         const ui::IndexPath& indexPath) {
    return isMoreRow(indexPath);
}

void WholeCategoryViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    // Answers null for a row that is not on screen, which the check below treats as not a more
    // row.
    ui::TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath);
    // typeid demands exactly MoreCell, so a subclass would not count; without a block set, the tap
    // only deselects.
    if (indexPath.section == kAlreadySection && cell && typeid(*cell) == typeid(MoreCell) &&
        _wholeCategoryLoadMoreClicked) {
        // The copy keeps the function alive even if the block replaces
        // _wholeCategoryLoadMoreClicked while it runs.
        const auto block = _wholeCategoryLoadMoreClicked;
        block();
    }
    // Every tapped row is deselected, whether or not it acted.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}

void WholeCategoryViewController::handleSelectedCommentButton(WaitingCell* cell) {
    // A cell no longer in the table has no index path, and the tap is dropped.
    const std::optional<ui::IndexPath> indexPath = tableView()->indexPathForCell(cell);
    if (!indexPath) {
        return;
    }
    // The row indexes the waiting model directly, since section 0 has no extra rows.
    pushAppraiseDetail(this, waitingCellViewModel()->getInfoDictAtIndex(indexPath->row));
}
