#pragma once

#include "merchants/business_recruit_view_model.h"
#include "platform/ui/core/layout_constraint.h"
#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view.h"

#include <functional>
#include <memory>

class MenuBarView;

// The job-offer block that a page embeds: a "商家招聘：" bar with "更多", and below it one 70-point
// row per job offer. It gives the page its own height: the bar, 1 point, and its rows (400 points of
// table until the first successful load). Failures show the "提示" alert.
class BusinessRecruitView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 70;
    static constexpr double kInitialTableHeight = 400;

    BusinessRecruitView();

    // The home page's selection of offers.
    void startFetchingFromServer();
    // One merchant's offers.
    void startFetchingFromServerWithBuid(const QString& buid);

    void setDetailLabelTapped(std::function<void()> block) { _detailLabelTapped = std::move(block); }
    // Gets the tapped row's job id.
    void setDidSelectJobId(std::function<void(const QString&)> block) { _didSelectJobId = std::move(block); }
    void setMenuBarTitleColor(const QColor& color);
    void hideDetailLabelAndArrow();

    [[nodiscard]] MenuBarView* menuBar();
    [[nodiscard]] ui::TableView* tableView();
    [[nodiscard]] BusinessRecruitViewModel* businessRecruitViewModel();

    void updateConstraints() override;

    int tableViewNumberOfRowsInSection(ui::TableView* tableView, int section) override;
    ui::TableViewCell* tableViewCellForRowAtIndexPath(ui::TableView* tableView,
                                                      const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView* tableView,
                                            const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView* tableView, const ui::IndexPath& indexPath) override;

private:
    void updateTableViewHeight();

    MenuBarView* _menuBar = nullptr;
    ui::TableView* _tableView = nullptr;
    std::shared_ptr<BusinessRecruitViewModel> _businessRecruitViewModel;
    std::function<void()> _detailLabelTapped;
    std::function<void(const QString&)> _didSelectJobId;
    ui::ConstraintPtr _tableViewHeightConstraint;
    bool _didSetupConstraints = false;
};
