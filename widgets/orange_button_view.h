#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Button;
}

// The app's ordinary action button: one orange, image-backed button filling the view. Owners set
// its title and actions on orangeButton(); the view takes the button's natural size unless
// constrained.
class OrangeButtonView : public ui::View {
    Q_OBJECT

public:
    explicit OrangeButtonView(const QRectF& frame = {});

    [[nodiscard]] ui::Button* orangeButton();

    void updateConstraints() override;

private:
    ui::Button* _orangeButton = nullptr;
    bool _didSetupConstraints = false;
};
