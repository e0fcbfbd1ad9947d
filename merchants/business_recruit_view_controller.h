/*
 * Declares a screen that lists job offers in a table and opens an offer's detail when a row is
 * tapped. The controller is its own table data source and delegate, and it reads its sections and
 * rows from a BusinessRecruitViewModel.
 */
#pragma once

#include "merchants/business_recruit_view_model.h"
#include "platform/ui/core/view_controller.h"
#include "platform/ui/lists/table_view.h"

#include <QPointer>
#include <memory>

// Every job offer of the service ("商家招聘"), loaded once when the screen opens; a row opens the
// job-offer detail.
class BusinessRecruitViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    Q_OBJECT

public:
    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] BusinessRecruitViewModel* businessRecruitViewModel();

    int numberOfSectionsInTableView(ui::TableView* tableView) override;
    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    // QPointer becomes null when the table view is destroyed, so a stale pointer is never kept
    // here.
    QPointer<ui::TableView> _tableView;
    // The model must be owned through a shared_ptr because its send() calls shared_from_this().
    // Each pending request then holds the model alive until its reply has been handled, even after
    // this controller is gone.
    std::shared_ptr<BusinessRecruitViewModel> _businessRecruitViewModel;
    bool _didSetupConstraints = false;
};
