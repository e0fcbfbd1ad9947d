#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"

// The shake overlay: a dimmed backdrop and a card with the shake animation, a message, a grey line
// on how to shake on a desktop, and "取消". A tap on the animation, or the card's "摇一摇" action on
// the accessibility bus, shakes as the shortcut does.
class SnatchDetailHandshakeView : public ui::View {
    Q_OBJECT

public:
    explicit SnatchDetailHandshakeView(const QRectF& frame = {});

    [[nodiscard]] ui::View* backgroundView();
    [[nodiscard]] ui::View* mainView();
    [[nodiscard]] ui::ImageView* handShakeImageView();
    [[nodiscard]] ui::Label* handShakeLabel();
    [[nodiscard]] ui::Button* handShakeButton();
    [[nodiscard]] ui::Label* handShakeHintLabel();

    void handShakeImageViewStartAnimating();
    void handShakeImageViewStopAnimating();
    void updateConstraints() override;

private:
    ui::View* _backgroundView = nullptr;
    ui::View* _mainView = nullptr;
    ui::ImageView* _handShakeImageView = nullptr;
    ui::Label* _handShakeLabel = nullptr;
    ui::Button* _handShakeButton = nullptr;
    ui::Label* _handShakeHintLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The success overlay: a dimmed backdrop and a card with the title, a picture, a hint and "下一步".
class SnatchDetailHandshakeSuccessView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailHandshakeSuccessView();

    [[nodiscard]] ui::View* backgroundView();
    [[nodiscard]] ui::View* mainView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* descLabel();
    [[nodiscard]] ui::Button* nextStepButton();
    void updateConstraints() override;

private:
    ui::View* _backgroundView = nullptr;
    ui::View* _mainView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _imageView = nullptr;
    ui::Label* _descLabel = nullptr;
    ui::Button* _nextStepButton = nullptr;
    bool _didSetupConstraints = false;
};
