/*
 * A settings row whose switch mirrors a boolean in the standard user defaults, keyed by the row's
 * title text. rowWithTitle sets the title before reading the stored value, since the key is read
 * back from the title label. Each value-changed event writes the switch's position under that same
 * key. Changing the title therefore points the row at a different key.
 */
#include "widgets/setting_switch_cell_view.h"

#include "platform/foundation/user_defaults.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/lists/switch.h"
#include "widgets/setting_row.h"
#include "widgets/widget_style.h"

namespace {
constexpr double kTitleLeading = 8;
constexpr double kSwitchTrailing = 16;
} // namespace

SettingSwitchCellView::SettingSwitchCellView(const QRectF& frame)
    : ui::View(frame)
    , _userDefaults(foundation::UserDefaults::standardUserDefaults()) {
    setBackgroundColor(WidgetStyle::white());
    addSubview(titleLabel());
    addSubview(switchView());
}

SettingSwitchCellView* SettingSwitchCellView::rowWithTitle(const QString& title) {
    auto* row = new SettingSwitchCellView;
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    row->setCellTitle(title);
    // Must come after setCellTitle, because the key is read back from the title label.
    row->initialSwitchState();
    return row;
}

ui::Label* SettingSwitchCellView::titleLabel() {
    if (!_titleLabel) {
        _titleLabel = SettingRow::makeTitleLabel(WidgetStyle::kSettingTitleFontSize);
    }
    return _titleLabel;
}

ui::Switch* SettingSwitchCellView::switchView() {
    if (!_switchView) {
        _switchView = SettingRow::makeSwitch([this] { handleSwitch(); });
    }
    return _switchView;
}

void SettingSwitchCellView::setCellTitle(const QString& title) {
    titleLabel()->setText(title);
}

QString SettingSwitchCellView::cellTitle() {
    return titleLabel()->text();
}

void SettingSwitchCellView::initialSwitchState() {
    if (_userDefaults.boolForKey(cellTitle())) {
        setSwitchOn();
    } else {
        setSwitchOff();
    }
}

void SettingSwitchCellView::setSwitchOn() {
    switchView()->setOnAnimated(true, true);
}

void SettingSwitchCellView::setSwitchOff() {
    switchView()->setOnAnimated(false, true);
}

void SettingSwitchCellView::handleSwitch() {
    // Runs from the value-changed action attached in switchView and stores the new position under
    // the current title.
    _userDefaults.setBoolForKey(switchView()->isOn(), cellTitle());
}

void SettingSwitchCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(titleLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kTitleLeading);
        });
        ui::makeConstraints(switchView(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            // The negative offset places the switch 16 points in from the trailing edge.
            make.trailing.equalTo(this).offset(-kSwitchTrailing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
