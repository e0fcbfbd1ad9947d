#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Label;
class TextField;
} // namespace ui

// A white input row: a light-grey caption and a 220-point masked entry on the "TextFieldBG" image.
class MobileChangeView : public ui::View {
    Q_OBJECT

public:
    explicit MobileChangeView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* mobilePhoneLabel() const { return _mobilePhoneLabel; }
    [[nodiscard]] ui::TextField* mobilePhoneTextField() const { return _mobilePhoneTextField; }

    void updateConstraints() override;

private:
    ui::Label* _mobilePhoneLabel;
    ui::TextField* _mobilePhoneTextField;
    bool _didSetupConstraints = false;
};
