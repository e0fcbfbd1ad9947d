/*
 * A tappable white row holding one title label, centred vertically and set 8 points in from the
 * leading edge. As a control, the whole row receives touches, and the owner attaches its own
 * action. The title label is made lazily, so the constructor and updateConstraints share one
 * instance.
 */
#include "widgets/setting_normal_cell_view.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/setting_row.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kTitleLeading = 8;
} // namespace

SettingNormalCellView::SettingNormalCellView(const QRectF& frame)
    : ui::Control(frame) {
    setBackgroundColor(WidgetStyle::white());
    addSubview(titleLabel());
}

ui::Label* SettingNormalCellView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = SettingRow::makeTitleLabel(WidgetStyle::kSettingTitleFontSize);
    }
    return _titleLabel;
}

void SettingNormalCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kTitleLeading);
        });
        _didSetupConstraints = true;
    }
    ui::Control::updateConstraints();
}
