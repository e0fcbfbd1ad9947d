#pragma once

#include "platform/ui/controls/control.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A tappable row of the account page: an icon, a grey label and the "MoreIcon" arrow.
class MyAccountCellView : public ui::Control {
    Q_OBJECT

public:
    explicit MyAccountCellView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* textLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _textLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// The avatar row of the account page: the 60-point avatar, "头像" and the arrow.
class MyAccountImageView : public ui::Control {
    Q_OBJECT

public:
    explicit MyAccountImageView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* userImageView();
    [[nodiscard]] ui::Label* textLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::ImageView* _userImageView = nullptr;
    ui::Label* _textLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// The account's security level with a hint; it shows text only and takes no taps.
class MyAccountSecurityLevelCellView : public ui::View {
    Q_OBJECT

public:
    explicit MyAccountSecurityLevelCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* securityLevelFixLabel();
    [[nodiscard]] ui::Label* securityLevelLabel();
    [[nodiscard]] ui::Label* attentionLabel();

    void updateConstraints() override;

private:
    ui::Label* _securityLevelFixLabel = nullptr;
    ui::Label* _securityLevelLabel = nullptr;
    ui::Label* _attentionLabel = nullptr;
    bool _didSetupConstraints = false;
};
