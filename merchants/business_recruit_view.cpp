/*
 * Embeds a job-offer list in a page: a menu bar above a table whose height constraint tracks the
 * number of loaded rows, so the block sizes itself inside its parent. The view is the table's data
 * source and delegate, and it reads every row from a BusinessRecruitViewModel made on first use. A
 * successful load reloads the table and resets its height, and a failure shows a prompt alert. A
 * tap on "更多" and a row selection are passed out through the blocks set on the view.
 */
#include "merchants/business_recruit_view.h"

#include "merchants/business_recruit_table_view_cell.h"
#include "merchants/merchants_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/while_view_loaded.h"
#include "widgets/menu_bar_view.h"
#include "widgets/prompt_alert.h"

#include <QPointer>

namespace {
constexpr auto kTitle = "商家招聘：";
constexpr auto kMore = "更多";
constexpr double kBarToTable = 1;
} // namespace

BusinessRecruitView::BusinessRecruitView() {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(menuBar());
    addSubview(tableView());
}

MenuBarView* BusinessRecruitView::menuBar() {
    if (!_menuBar) {
        _menuBar = new MenuBarView;
        _menuBar->setTranslatesAutoresizingMaskIntoConstraints(false);
        _menuBar->titleLabel()->setText(QString::fromUtf8(kTitle));
        _menuBar->detailLabel()->setText(QString::fromUtf8(kMore));
        _menuBar->setTitleColor(MerchantsStyle::black());
        _menuBar->showArrow();
        // The bar keeps only a QPointer to this view, so a tap that arrives after the view is
        // destroyed does nothing.
        _menuBar->setDetailLabelTapped([self = QPointer<BusinessRecruitView>(this)] {
            if (self && self->_detailLabelTapped) {
                self->_detailLabelTapped();
            }
        });
    }
    return _menuBar;
}

ui::TableView* BusinessRecruitView::tableView() {
    if (!_tableView) {
        // This view serves as both the data source and the delegate of the table.
        _tableView = makeBusinessRecruitTableView(this, this);
    }
    return _tableView;
}

BusinessRecruitViewModel* BusinessRecruitView::businessRecruitViewModel() {
    if (!_businessRecruitViewModel) {
        _businessRecruitViewModel = std::make_shared<BusinessRecruitViewModel>();
        _businessRecruitViewModel->setOnBusinessRecruitSuccess(
            ui::whileViewLoaded(this, [](BusinessRecruitView& block) {
                block.tableView()->reloadData();
                block.updateTableViewHeight();
            }));
        _businessRecruitViewModel->setOnBusinessRecruitFailure(ui::whileViewLoaded(
            this, [](BusinessRecruitView& /*block*/, const QString& message) { showPromptAlert(message); }));
    }
    return _businessRecruitViewModel.get();
}

void BusinessRecruitView::startFetchingFromServer() {
    businessRecruitViewModel()->startFetchingFiveJobFromServer();
}

void BusinessRecruitView::startFetchingFromServerWithBuid(const QString& buid) {
    businessRecruitViewModel()->startFetchingJobListFromServerWithBuid(buid);
}

void BusinessRecruitView::setMenuBarTitleColor(const QColor& color) {
    menuBar()->titleLabel()->setTextColor(color);
}

void BusinessRecruitView::hideDetailLabelAndArrow() {
    menuBar()->hideArrowAndContentLabel();
}

void BusinessRecruitView::updateTableViewHeight() {
    // The height constraint is created in updateConstraints. Running that pass first makes sure
    // the constraint exists even when a reply arrives before any layout.
    updateConstraintsIfNeeded();
    // Example: 5 rows give 5 × 70 = 350 points, and an empty list shrinks the table to 0.
    _tableViewHeightConstraint->setConstant(businessRecruitViewModel()->numberOfRowsInSection() * kRowHeight);
    tableView()->setNeedsUpdateConstraints();
    tableView()->updateConstraintsIfNeeded();
}

void BusinessRecruitView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(menuBar(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this);
            make.left.equalTo(this);
            make.right.equalTo(this);
        });
        ui::makeConstraints(tableView(), [this](ui::ConstraintMaker& make) {
            make.left.equalTo(this);
            make.right.equalTo(this);
            make.bottom.equalTo(this);
            make.top.equalTo(menuBar()->bottom()).offset(kBarToTable);
            // The constraint is kept so updateTableViewHeight can change it later. Because the
            // table is also pinned to the bottom, this height fixes the view's own height below
            // the bar.
            _tableViewHeightConstraint = make.height.equalTo(kInitialTableHeight).constraint();
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

int BusinessRecruitView::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/, int /*section*/) {
    return businessRecruitViewModel()->numberOfRowsInSection();
}

ui::TableViewCell* BusinessRecruitView::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                                       const ui::IndexPath& indexPath) {
    return businessRecruitCellForRow(tableView, *businessRecruitViewModel(), indexPath.row);
}

double BusinessRecruitView::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                             const ui::IndexPath& /*indexPath*/) {
    return kRowHeight;
}

void BusinessRecruitView::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                           const ui::IndexPath& indexPath) {
    const auto info = businessRecruitViewModel()->infoAtIndex(indexPath.row);
    if (info && _didSelectJobId) {
        // Only the job id leaves the view, and the block's owner decides what to open.
        _didSelectJobId(info->recruitId);
    }
    // The row is deselected whether or not the view model had an entry for it.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
