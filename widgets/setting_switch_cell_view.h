#pragma once

#include "platform/ui/core/view.h"

namespace foundation {
class UserDefaults;
}
namespace ui {
class Label;
class Switch;
} // namespace ui

// A white settings row with a title and a switch. The title is also the user-defaults key under
// which the switch's position is remembered: every change is written to disk at once.
class SettingSwitchCellView : public ui::View {
    Q_OBJECT

public:
    explicit SettingSwitchCellView(const QRectF& frame = {});
    // A row for Auto Layout with its title, showing the position stored under it.
    [[nodiscard]] static SettingSwitchCellView* rowWithTitle(const QString& title);

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Switch* switchView();

    void setCellTitle(const QString& title);
    [[nodiscard]] QString cellTitle();
    // Shows the position stored under the title (off when nothing is stored).
    void initialSwitchState();
    void setSwitchOn();
    void setSwitchOff();
    void handleSwitch();

    void updateConstraints() override;

private:
    foundation::UserDefaults& _userDefaults;
    ui::Label* _titleLabel = nullptr;
    ui::Switch* _switchView = nullptr;
    bool _didSetupConstraints = false;
};
