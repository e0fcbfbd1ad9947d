/*
 * Builds the table and the cells of a job-offer list and fills a cell from a
 * BusinessRecruitViewModel row. Both the list screen and the embedded list block use these
 * helpers. The table registers BusinessRecruitTableViewCell under one reuse identifier.
 * businessRecruitCellForRow dequeues by that identifier, sets the requirement, the update time and
 * the shop name, and installs the cell's constraints at once. Each cell lays out its labels only
 * on its first constraint pass.
 */
#include "merchants/business_recruit_table_view_cell.h"

#include "merchants/business_recruit_view_model.h"
#include "merchants/merchants_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kInset = 8;
constexpr int kContentLines = 2;
constexpr double kHuggingPriority = 750;
constexpr auto kCellIdentifier = "Cell";

// Every row label shares one font and opts out of autoresizing masks, so only the constraints
// below place it.
ui::Label* makeRowLabel(const QColor& color) {
    auto* label = new ui::Label;
    label->setFont(MerchantsStyle::jobRowFont());
    label->setTextColor(color);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}
} // namespace

BusinessRecruitTableViewCell::BusinessRecruitTableViewCell(ui::TableViewCellStyle style,
                                                           const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    contentView()->setBackgroundColor(MerchantsStyle::white());
    contentView()->addSubview(contentLabel());
    contentView()->addSubview(timeLabel());
    contentView()->addSubview(shopNameLabel());
}

ui::Label* BusinessRecruitTableViewCell::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeRowLabel(MerchantsStyle::orange());
        // A longer requirement is cut after the second line, with an ellipsis at its end.
        _contentLabel->setNumberOfLines(kContentLines);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _contentLabel;
}

ui::Label* BusinessRecruitTableViewCell::timeLabel() {
    if (!_timeLabel) {
        _timeLabel = makeRowLabel(MerchantsStyle::orange());
        // A hugging priority of 750 resists stretching the time label past its text. The
        // right-aligned shop name takes the rest of the bottom line.
        _timeLabel->setContentHuggingPriorityForAxis(kHuggingPriority, ui::Axis::Horizontal);
    }
    return _timeLabel;
}

ui::Label* BusinessRecruitTableViewCell::shopNameLabel() {
    if (!_shopNameLabel) {
        _shopNameLabel = makeRowLabel(MerchantsStyle::gray());
        _shopNameLabel->setTextAlignment(ui::TextAlignment::Right);
    }
    return _shopNameLabel;
}

void BusinessRecruitTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(contentLabel(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content).offset(kInset);
            make.left.equalTo(content).offset(kInset);
            make.right.equalTo(content).offset(-kInset);
        });
        ui::makeConstraints(timeLabel(), [content](ui::ConstraintMaker& make) {
            make.left.equalTo(content).offset(kInset);
            make.bottom.equalTo(content).offset(-kInset);
        });
        ui::makeConstraints(shopNameLabel(), [this, content](ui::ConstraintMaker& make) {
            make.right.equalTo(content).offset(-kInset);
            make.bottom.equalTo(content).offset(-kInset);
            // The shop name starts 8 points after the time and ends 8 points from the right. The
            // requirement spans the width above them, 8 points in on each side.
            make.left.equalTo(timeLabel()->right()).offset(kInset);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}

ui::TableView* makeBusinessRecruitTableView(ui::TableViewDataSource* dataSource,
                                            ui::TableViewDelegate* delegate) {
    auto* tableView = new ui::TableView(ui::TableViewStyle::Plain);
    tableView->registerClassForCellReuseIdentifier<BusinessRecruitTableViewCell>(
        QLatin1String(kCellIdentifier));
    tableView->setDataSource(dataSource);
    tableView->setDelegate(delegate);
    // An empty footer view stops the table drawing separators under the last row.
    tableView->setTableFooterView(new ui::View);
    tableView->setTranslatesAutoresizingMaskIntoConstraints(false);
    return tableView;
}

ui::TableViewCell* businessRecruitCellForRow(ui::TableView* tableView,
                                             const BusinessRecruitViewModel& viewModel, int row) {
    // dynamic_cast gives null when nothing was dequeued or the cell is of another class. A fresh
    // cell is made in that case.
    auto* cell = dynamic_cast<BusinessRecruitTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(QLatin1String(kCellIdentifier)));
    if (!cell) {
        cell =
            new BusinessRecruitTableViewCell(ui::TableViewCellStyle::Default, QLatin1String(kCellIdentifier));
    }
    // The labels are set only when the view model has an entry at this index.
    if (const auto info = viewModel.infoAtIndex(row)) {
        cell->contentLabel()->setText(info->requirement);
        cell->timeLabel()->setText(info->updateTime);
        cell->shopNameLabel()->setText(info->shopName);
    }
    // Runs the cell's first constraint pass now, so its labels are placed before the table shows
    // it. Reused cells skip the setup through their flag.
    cell->setNeedsUpdateConstraints();
    cell->updateConstraintsIfNeeded();
    return cell;
}
