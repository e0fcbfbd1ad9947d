#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Label;
}
class GrayBGTextField;

// A white row with a label at the left and a 200-point input box at the right, centred
// vertically; its owner gives it its height.
class CargoReceiverEditorNormalCellView : public ui::View {
    Q_OBJECT

public:
    explicit CargoReceiverEditorNormalCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* textLabel();
    [[nodiscard]] GrayBGTextField* textField();
    // Keeps the field's text as it is: the field takes no more input and shows its text without
    // the box to type in.
    void lockTextField();

    void updateConstraints() override;

private:
    ui::Label* _textLabel = nullptr;
    GrayBGTextField* _textField = nullptr;
    bool _didSetupConstraints = false;
};
