/*
 * Runs the pending-review tab. WaitingCellView owns a table that shows the items of a lazily made
 * WaitingCellViewModel and reloads when that model reports success. WaitingCategoryViewController
 * puts this view in its tab and starts the first load. A row's button calls the cell's closure;
 * the view finds the row and its item and calls the controller's block, which pushes the review
 * editor. The view also loads again each time the update notification is posted.
 */
#include "reviews/waiting_category_view_controller.h"

#include "platform/foundation/notification_center.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "reviews/appraise_detail_view_controller.h"
#include "reviews/reviews_style.h"
#include "reviews/waiting_cell.h"

#include <QPointer>

namespace {
// Leaves a one-point band above the table.
constexpr double kTableTop = 1;
} // namespace

void fillWaitingCell(WaitingCell* cell, const WaitingCellViewModel& model, int row,
                     std::function<void(WaitingCell*)> selectedCommentButton) {
    // Set on each fill, since a reused cell would otherwise keep the closure from its previous
    // row.
    cell->setSelectedCommentButton(std::move(selectedCommentButton));
    cell->setPhoto(model.photoAtIndex(row));
    cell->setTitle(model.titleAtIndex(row));
    cell->setTime(model.timeAtIndex(row));
    cell->setStatus(model.statusAtIndex(row));
    // Constraints are solved at once, so the refilled row is laid out before it is returned.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
}

void pushAppraiseDetail(ui::ViewController* screen, const QVariantMap& item) {
    ui::NavigationController* navigation = screen->navigationController();
    // A screen outside a navigation stack opens nothing either.
    if (item.isEmpty() || navigation == nullptr) {
        return;
    }
    // The editor gets the whole item dictionary and is pushed with animation.
    auto editor = ui::ViewController::create<AppraiseDetailViewController>();
    editor->setProfileDict(item);
    navigation->pushViewController(editor, true);
}

WaitingCellView::WaitingCellView()
    : _tableView(new ui::TableView(ui::TableViewStyle::Plain)) {
    _tableView->setBackgroundColor(ReviewsStyle::clear());
    _tableView->setDataSource(this);
    _tableView->setDelegate(this);
    _tableView->setEstimatedRowHeight(ui::TableView::kAutomaticDimension);
    _tableView->setTableFooterView(new ui::View());
    _tableView->registerClassForCellReuseIdentifier<WaitingCell>(
        QLatin1String(WaitingCell::kReuseIdentifier));
    _tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_tableView);
    // The observer's closure uses a raw this, so the destructor must remove it before the view is
    // gone.
    _updateObserver = foundation::NotificationCenter::defaultCenter().addObserver(
        QLatin1String(kUpdateWaitingListNotification), [this] { loadAlreadyInfoFromServer(); }, this);
}

WaitingCellView::~WaitingCellView() {
    foundation::NotificationCenter::defaultCenter().removeObserver(_updateObserver);
}

WaitingCellViewModel* WaitingCellView::waitingCellViewModel() {
    if (!_waitingCellViewModel) {
        // Made on first use, which may be the table's first row count. A shared_ptr is needed so
        // the model's request can reach it through a weak pointer.
        _waitingCellViewModel = WaitingCellViewModel::create();
        _waitingCellViewModel->onSuccess = ui::whileViewLoaded(this, &WaitingCellView::reloadData);
        // A failure leaves the list as it was, without a word.
        _waitingCellViewModel->onFailure = [](const QString& /*message*/) {};
    }
    return _waitingCellViewModel.get();
}

void WaitingCellView::loadAlreadyInfoFromServer() {
    waitingCellViewModel()->loadAlreadyInfoFromServer();
}

void WaitingCellView::reloadData() {
    _tableView->reloadData();
}

void WaitingCellView::updateConstraints() {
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

int WaitingCellView::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    // Rows follow the model's stored items, empty until a load succeeds.
    return waitingCellViewModel()->count();
}

ui::TableViewCell* WaitingCellView::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                   const ui::IndexPath& indexPath) {
    auto* cell = static_cast<WaitingCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(WaitingCell::kReuseIdentifier)));
    // The cell may keep the closure longer than the view lives. The view is therefore reached
    // through a QPointer, so a tap after the view is gone does nothing.
    const QPointer<WaitingCellView> weak(this);
    fillWaitingCell(cell, *waitingCellViewModel(), indexPath.row, [weak](WaitingCell* tapped) {
        if (weak) {
            weak->handleSelectedCommentButton(tapped);
        }
    });
    return cell;
}

double WaitingCellView::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                         const ui::IndexPath& /*indexPath*/) {
    // Every row is a fixed 70 points, whatever the estimate set in the constructor.
    return WaitingCell::kRowHeight;
}

// A row acts only through its "去评价": a tap elsewhere selects nothing, and a listener is offered
// nothing to press on the row itself.
bool WaitingCellView::tableViewShouldHighlightRowAtIndexPath(ui::TableView* /*tableView*/,
                                                             const ui::IndexPath& /*indexPath*/) {
    return false;
}

void WaitingCellView::handleSelectedCommentButton(WaitingCell* cell) {
    // indexPathForCell finds the row the cell shows now. A cell no longer in the table yields
    // none, and the tap is dropped, as it is when no block is set.
    const std::optional<ui::IndexPath> indexPath = _tableView->indexPathForCell(cell);
    if (!indexPath || !_appraiseButtonClicked) {
        return;
    }
    // A copy is called, so the block can replace _appraiseButtonClicked without ending itself
    // mid-call.
    const auto block = _appraiseButtonClicked;
    // If the list has shrunk since the cell was filled, the item comes back empty and
    // pushAppraiseDetail opens nothing.
    block(indexPath->row, waitingCellViewModel()->getInfoDictAtIndex(indexPath->row));
}

void WaitingCategoryViewController::viewDidLoad() {
    // The view is made here if loadView has not made it already through listView.
    ui::ViewController::viewDidLoad();
    waitingCellView()->loadAlreadyInfoFromServer();
}

WaitingCellView* WaitingCategoryViewController::waitingCellView() {
    // Made on first call, which loadView makes through listView. The QPointer goes null if the
    // view is destroyed, and a new one is then made.
    if (!_waitingCellView) {
        _waitingCellView = new WaitingCellView();
        _waitingCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // The view's block may outlive this controller, so it checks the QPointer before
        // forwarding.
        const QPointer<WaitingCategoryViewController> weak(this);
        _waitingCellView->setAppraiseButtonClicked([weak](int row, const QVariantMap& item) {
            if (weak) {
                weak->handleAppraiseButtonClickedWithInfoDict(row, item);
            }
        });
    }
    return _waitingCellView;
}

void WaitingCategoryViewController::handleAppraiseButtonClickedWithInfoDict(int /*row*/,
                                                                            const QVariantMap& item) {
    pushAppraiseDetail(this, item);
}
