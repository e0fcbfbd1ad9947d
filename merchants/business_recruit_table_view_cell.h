#pragma once

#include "platform/ui/lists/table_view.h"
#include "platform/ui/lists/table_view_cell.h"

class BusinessRecruitViewModel;

namespace ui {
class Label;
} // namespace ui

// A row of a job-offer list: the requirement in up to two orange lines, and below it the update day
// at the left and the shop's name right-aligned.
class BusinessRecruitTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit BusinessRecruitTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                          const QString& reuseIdentifier = {});

    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Label* timeLabel();
    [[nodiscard]] ui::Label* shopNameLabel();

    void updateConstraints() override;

private:
    ui::Label* _contentLabel = nullptr;
    ui::Label* _timeLabel = nullptr;
    ui::Label* _shopNameLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The plain table of a job-offer list, its rows' kind registered, without separators below the last row.
[[nodiscard]] ui::TableView* makeBusinessRecruitTableView(ui::TableViewDataSource* dataSource,
                                                          ui::TableViewDelegate* delegate);
// A row cell of that table, filled with the view model's row.
[[nodiscard]] ui::TableViewCell*
businessRecruitCellForRow(ui::TableView* tableView, const BusinessRecruitViewModel& viewModel, int row);
