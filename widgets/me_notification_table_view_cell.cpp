/*
 * Builds a table cell for one notice: a multi-line content label with a time label stacked under
 * it, both inset by 8 points inside the content view. The constructor adds both labels, and their
 * getters create them on first call. updateConstraints installs the constraints once.
 * layoutSubviews then feeds the label's laid-out width back as its wrapping width, so the row's
 * measured height follows the wrapped text.
 */
#include "widgets/me_notification_table_view_cell.h"

#include "platform/ui/accessibility/accessibility.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/setting_row.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kInset = 8;
// Priority 999 lets the side insets give way to a stronger constraint instead of conflicting with
// it, for instance while the cell is still too narrow for both 8-point insets.
constexpr double kSideInsetPriority = 999;
} // namespace

MeNotificationTableViewCell::MeNotificationTableViewCell(ui::TableViewCellStyle style,
                                                         const QString& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    contentView()->setBackgroundColor(WidgetStyle::white());
    contentView()->addSubview(contentLabel());
    contentView()->addSubview(timeLabel());
    // A tap only flashes the row: to a listener a notice is text, with nothing to press.
    ui::setAccessibilityTraits(this, ui::AccessibilityTraitStaticText);
}

ui::Label* MeNotificationTableViewCell::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = SettingRow::makeTitleLabel(WidgetStyle::kNoticeFontSize);
        // Zero lifts the line cap, so the label grows to as many lines as the text wraps to;
        // character wrapping also breaks text that has no spaces.
        _contentLabel->setNumberOfLines(0);
        _contentLabel->setLineBreakMode(ui::LineBreakMode::CharWrapping);
    }
    return _contentLabel;
}

ui::Label* MeNotificationTableViewCell::timeLabel() {
    if (!_timeLabel) {
        _timeLabel = SettingRow::makeTitleLabel(WidgetStyle::kNoticeTimeFontSize);
    }
    return _timeLabel;
}

// The text wraps at the width the cell gives it, which the measured row height relies on.
void MeNotificationTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The pending layout runs first so the label's frame has its current width; otherwise the
    // wrapping width would come from the previous pass, or be zero on the first one.
    contentView()->layoutIfNeeded();
    contentLabel()->setPreferredMaxLayoutWidth(contentLabel()->frame().width());
}

void MeNotificationTableViewCell::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* content = contentView();
        ui::makeConstraints(contentLabel(), [content](ui::ConstraintMaker& make) {
            make.top.equalTo(content).offset(kInset);
            make.leading.equalTo(content).offset(kInset).priority(kSideInsetPriority);
            make.trailing.equalTo(content).offset(-kInset).priority(kSideInsetPriority);
        });
        ui::makeConstraints(timeLabel(), [this, content](ui::ConstraintMaker& make) {
            // The chain from the cell's top through both labels to its bottom sets the row height:
            // content 40 high and time 14 high give 8 + 40 + 8 + 14 + 8 = 78.
            make.top.equalTo(contentLabel()->bottom()).offset(kInset);
            make.bottom.equalTo(content).offset(-kInset);
            make.leading.equalTo(content).offset(kInset).priority(kSideInsetPriority);
            make.trailing.equalTo(content).offset(-kInset).priority(kSideInsetPriority);
        });
        _didSetupConstraints = true;
    }
    ui::TableViewCell::updateConstraints();
}
