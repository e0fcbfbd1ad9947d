#pragma once

#include "platform/ui/core/view.h"

namespace foundation {
class UserDefaults;
}
namespace ui {
class Label;
class Switch;
} // namespace ui

// A white settings row with a title, an orange explanation under it and a switch whose position
// is remembered in the user defaults under the title; every change is written to disk at once.
class MessageSettingDetailCellView : public ui::View {
    Q_OBJECT

public:
    explicit MessageSettingDetailCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* detailLabel();
    [[nodiscard]] ui::Switch* switchView();

    // Shows the position stored under the title; set the title first.
    void initialSwitchState();
    void handleSwitch();

    void updateConstraints() override;

private:
    foundation::UserDefaults& _userDefaults;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _detailLabel = nullptr;
    ui::Switch* _switchView = nullptr;
    bool _didSetupConstraints = false;
};
