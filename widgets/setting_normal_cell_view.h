#pragma once

#include "platform/ui/controls/control.h"

namespace ui {
class Label;
}

// A white settings row that reacts to a tap anywhere on it; the owner sets the title and adds its
// own touch-up-inside action.
class SettingNormalCellView : public ui::Control {
    Q_OBJECT

public:
    explicit SettingNormalCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* titleLabel();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    bool _didSetupConstraints = false;
};
