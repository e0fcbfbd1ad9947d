/*
 * Builds a follow-calendar row in the cell's content view: a time label, a down arrow and a name
 * label. The name label has at most two lines and is cut at the tail. Each view is made lazily by
 * its accessor and added by the constructor. updateConstraints places them once, left to right,
 * all on the time label's vertical centre. The two labels share makeRowLabel's font and gray.
 */
#include "goods/calendar_table_view_cell.h"

#include "goods/goods_style.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {
constexpr double kInset = 8;
constexpr double kTimeWidth = 40;
constexpr double kArrowWidth = 20;
constexpr double kArrowHeight = 10;
constexpr double kTimeToArrow = 4;
constexpr double kArrowToName = 20;
constexpr int kNameLines = 2;

// Shared set-up for both text labels, so the time and the name always use one font size and
// colour.
ui::Label* makeRowLabel() {
    auto* label = new ui::Label;
    label->setFont(GoodsStyle::calendarFont(GoodsStyle::kCalendarRowFontSize));
    label->setTextColor(GoodsStyle::noteGray());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}
} // namespace

CalendarTableViewCell::CalendarTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    contentView()->setBackgroundColor(GoodsStyle::white());
    contentView()->addSubview(timeLabel());
    contentView()->addSubview(arrowImageView());
    contentView()->addSubview(nameLabel());
}

ui::Label* CalendarTableViewCell::timeLabel() {
    if (!_timeLabel) {
        _timeLabel = makeRowLabel();
    }
    return _timeLabel;
}

ui::ImageView* CalendarTableViewCell::arrowImageView() {
    if (!_arrowImageView) {
        _arrowImageView = new ui::ImageView(ui::imageNamed(QStringLiteral("arrowDown")));
        _arrowImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _arrowImageView;
}

ui::Label* CalendarTableViewCell::nameLabel() {
    if (!_nameLabel) {
        _nameLabel = makeRowLabel();
        _nameLabel->setNumberOfLines(kNameLines);
        _nameLabel->setLineBreakMode(ui::LineBreakMode::TruncatingTail);
    }
    return _nameLabel;
}

void CalendarTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        // The time column is 40 points wide, so the arrow starts at 8 + 40 + 4 = 52 points and the
        // name at 52 + 20 + 20 = 92 points from the leading edge.
        ui::makeConstraints(timeLabel(), [content](ui::ConstraintMaker& make) {
            make.width.equalTo(kTimeWidth);
            make.leading.equalTo(content).offset(kInset);
            make.centerY.equalTo(content);
        });
        ui::makeConstraints(arrowImageView(), [this](ui::ConstraintMaker& make) {
            make.width.equalTo(kArrowWidth);
            make.height.equalTo(kArrowHeight);
            make.leading.equalTo(timeLabel()->trailing()).offset(kTimeToArrow);
            make.centerY.equalTo(timeLabel()->centerY());
        });
        ui::makeConstraints(nameLabel(), [this, content](ui::ConstraintMaker& make) {
            make.leading.equalTo(arrowImageView()->trailing()).offset(kArrowToName);
            // The name spans from 92 points to 8 points short of the trailing edge; a longer name
            // wraps to a second line and is then cut at the tail.
            make.trailing.equalTo(content).offset(-kInset);
            make.centerY.equalTo(timeLabel()->centerY());
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}
