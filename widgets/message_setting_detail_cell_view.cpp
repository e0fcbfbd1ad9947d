/*
 * Builds a settings row whose switch mirrors a boolean in the standard user defaults, keyed by the
 * title label's text. The constructor adds the title, the detail and the switch. The switch's
 * handler writes each new position under the title, and initialSwitchState reads it back, so the
 * title must be set before either runs or the value goes under another key.
 */
#include "widgets/message_setting_detail_cell_view.h"

#include "platform/foundation/user_defaults.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/switch.h"
#include "widgets/setting_row.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kTextLeading = 8;
// The title sits 12 points above the row's centre and the detail 12 below it, so the two lines
// straddle the centred switch.
constexpr double kTextCentreOffset = 12;
constexpr double kSwitchTrailing = 16;
} // namespace

MessageSettingDetailCellView::MessageSettingDetailCellView(const QRectF& frame)
    : ui::View(frame)
    , _userDefaults(foundation::UserDefaults::standardUserDefaults()) {
    setBackgroundColor(WidgetStyle::white());
    addSubview(titleLabel());
    addSubview(detailLabel());
    addSubview(switchView());
}

ui::Label* MessageSettingDetailCellView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = SettingRow::makeTitleLabel(WidgetStyle::kSettingTitleFontSize);
    }
    return _titleLabel;
}

ui::Label* MessageSettingDetailCellView::detailLabel() {
    if (!_detailLabel) {
        _detailLabel = SettingRow::makeTitleLabel(WidgetStyle::kSettingDetailFontSize);
        _detailLabel->setTextColor(WidgetStyle::orange());
    }
    return _detailLabel;
}

ui::Switch* MessageSettingDetailCellView::switchView() {
    if (!_switchView) {
        _switchView = SettingRow::makeSwitch([this] { handleSwitch(); });
    }
    return _switchView;
}

void MessageSettingDetailCellView::initialSwitchState() {
    // The second argument animates the switch to the stored position.
    switchView()->setOnAnimated(_userDefaults.boolForKey(titleLabel()->text()), true);
}

void MessageSettingDetailCellView::handleSwitch() {
    // Runs on every toggle, so the stored value always matches the last position.
    _userDefaults.setBoolForKey(switchView()->isOn(), titleLabel()->text());
}

void MessageSettingDetailCellView::updateConstraints() {
    // The set of subviews never changes, so the constraints are made on the first pass only.
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this).offset(-kTextCentreOffset);
            make.leading.equalTo(this).offset(kTextLeading);
        });
        ui::makeConstraints(detailLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this).offset(kTextCentreOffset);
            make.leading.equalTo(this).offset(kTextLeading);
        });
        ui::makeConstraints(switchView(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kSwitchTrailing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
