/*
 * Factories for the shared row parts: a grey system-font title and an orange-tinted switch, both
 * set up for Auto Layout.
 */
#include "widgets/setting_row.h"

#include "platform/ui/controls/label.h"
#include "platform/ui/lists/switch.h"
#include "widgets/widget_style.h"

namespace SettingRow {

ui::Label* makeTitleLabel(double size) {
    auto* label = new ui::Label;
    label->setFont(WidgetStyle::systemFont(size));
    label->setTextColor(WidgetStyle::settingTitleGray());
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

ui::Switch* makeSwitch(std::function<void()> changed) {
    auto* view = new ui::Switch;
    view->setOnTintColor(WidgetStyle::orange());
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The callback receives no value, so it must read the new position from the switch itself.
    view->addActionForControlEvents(std::move(changed), ui::ControlEventValueChanged);
    return view;
}

} // namespace SettingRow
