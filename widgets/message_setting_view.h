#pragma once

#include "platform/ui/controls/control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A white settings row with a title and an arrow that reacts to a tap anywhere on it; the owner
// sets the title and adds its own touch-up-inside action.
class MessageSettingView : public ui::Control {
    Q_OBJECT

public:
    explicit MessageSettingView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};
