#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Label;
}
class GrayBGTextField;

// The nickname row: a light-grey caption and a grey-box entry with a clear button while editing.
class UserNameView : public ui::View {
    Q_OBJECT

public:
    explicit UserNameView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* userNameLabel() const { return _userNameLabel; }
    [[nodiscard]] GrayBGTextField* userNameTextField() const { return _userNameTextField; }

    void updateConstraints() override;

private:
    ui::Label* _userNameLabel;
    GrayBGTextField* _userNameTextField;
    bool _didSetupConstraints = false;
};

// The naming rule under the nickname row, in orange; a hint only.
class UserAttentionView : public ui::View {
    Q_OBJECT

public:
    explicit UserAttentionView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* textLabel();

    void updateConstraints() override;

private:
    ui::Label* _textLabel = nullptr;
    bool _didSetupConstraints = false;
};
