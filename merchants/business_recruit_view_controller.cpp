/*
 * Shows the full job-offer list as its own screen: a table that fills the area below the top
 * layout guide, fed by a BusinessRecruitViewModel. viewDidLoad shows a progress overlay and starts
 * the fetch. Either callback hides the overlay, then reloads the table or shows a prompt alert.
 * Selecting a row pushes a BusinessRecruitDetailViewController that carries that row's job id.
 */
#include "merchants/business_recruit_view_controller.h"

#include "merchants/business_recruit_detail_view_controller.h"
#include "merchants/business_recruit_table_view_cell.h"
#include "merchants/business_recruit_view.h"
#include "merchants/merchants_style.h"
#include "platform/ui/controls/color.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/while_view_loaded.h"
#include "widgets/prompt_alert.h"
#include "widgets/screen_layout.h"

namespace {
constexpr auto kTitle = "商家招聘";
} // namespace

void BusinessRecruitViewController::loadView() {
    auto* root = new ui::View;
    root->setBackgroundColor(MerchantsStyle::jobListBackground());
    setView(root);
    // The root view is set before the table is added. It is flagged so that updateViewConstraints
    // runs and pins the table.
    root->addSubview(tableView());
    root->setNeedsUpdateConstraints();
}

void BusinessRecruitViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    setTitle(QString::fromUtf8(kTitle));
    // An empty-titled back button means screens pushed from here show their back control without
    // this screen's title.
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // With no extended edges, the table starts below the navigation bar instead of under it.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The overlay goes up before the fetch starts, because both view model callbacks take it down.
    ui::ProgressOverlay::showOnView(view(), true);
    businessRecruitViewModel()->startFetchingJobListFromServer();
}

ui::TableView* BusinessRecruitViewController::tableView() {
    if (!_tableView) {
        _tableView = makeBusinessRecruitTableView(this, this);
    }
    return _tableView;
}

BusinessRecruitViewModel* BusinessRecruitViewController::businessRecruitViewModel() {
    if (!_businessRecruitViewModel) {
        _businessRecruitViewModel = std::make_shared<BusinessRecruitViewModel>();
        _businessRecruitViewModel->setOnBusinessRecruitSuccess(
            ui::whileViewLoaded(this, ui::Hold::Weakly, [](BusinessRecruitViewController& screen) {
                ui::ProgressOverlay::hideAllForView(screen.view(), true);
                screen.tableView()->reloadData();
            }));
        _businessRecruitViewModel->setOnBusinessRecruitFailure(ui::whileViewLoaded(
            this, ui::Hold::Weakly, [](BusinessRecruitViewController& screen, const QString& message) {
                ui::ProgressOverlay::hideAllForView(screen.view(), true);
                showPromptAlert(message);
            }));
    }
    return _businessRecruitViewModel.get();
}

void BusinessRecruitViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        // The table is pinned only on the first pass, since the flag stops the constraints being
        // added twice.
        ScreenLayout::fillBelowTopLayoutGuide(this, tableView());
        _didSetupConstraints = true;
    }
    ui::ViewController::updateViewConstraints();
}

int BusinessRecruitViewController::numberOfSectionsInTableView(ui::TableView* /*tableView*/) {
    return businessRecruitViewModel()->numberOfSections();
}

int BusinessRecruitViewController::tableViewNumberOfRowsInSection(ui::TableView* /*tableView*/,
                                                                  int /*section*/) {
    return businessRecruitViewModel()->numberOfRowsInSection();
}

ui::TableViewCell*
BusinessRecruitViewController::tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                              const ui::IndexPath& indexPath) {
    return businessRecruitCellForRow(tableView, *businessRecruitViewModel(), indexPath.row);
}

double BusinessRecruitViewController::tableViewHeightForRowAtIndexPath(ui::TableView* /*tableView*/,
                                                                       const ui::IndexPath& /*indexPath*/) {
    // Uses the embedded block's row height, so both lists draw 70-point rows.
    return BusinessRecruitView::kRowHeight;
}

void BusinessRecruitViewController::tableViewDidSelectRowAtIndexPath(ui::TableView* tableView,
                                                                     const ui::IndexPath& indexPath) {
    if (const auto info = businessRecruitViewModel()->infoAtIndex(indexPath.row)) {
        auto detail = ui::ViewController::create<BusinessRecruitDetailViewController>();
        // The job id is set before the detail screen is pushed and loads.
        detail->viewModel()->setJobId(info->recruitId);
        // Without a navigation controller, the detail screen is not shown.
        if (ui::NavigationController* navigation = navigationController()) {
            navigation->pushViewController(detail, true);
        }
    }
    // The row is deselected whether or not the view model had an entry for it.
    tableView->deselectRowAtIndexPathAnimated(indexPath, true);
}
