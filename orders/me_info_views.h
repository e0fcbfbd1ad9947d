#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The Me tab's header while a user is signed in: the round photo, nickname, level, balance and
// the "账户管理" button with its arrow, on orange.
class MeInfoView : public ui::View {
    Q_OBJECT

public:
    explicit MeInfoView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* mePhotoImageView() const { return _mePhotoImageView; }
    [[nodiscard]] ui::Label* meNameLabel() const { return _meNameLabel; }
    [[nodiscard]] ui::Label* meLevelLabel() const { return _meLevelLabel; }
    [[nodiscard]] ui::Label* meAccountRemainsFixLabel() const { return _meAccountRemainsFixLabel; }
    [[nodiscard]] ui::Label* meAccountRemainsLabel() const { return _meAccountRemainsLabel; }
    [[nodiscard]] ui::Button* meAccountManagementButton() const { return _meAccountManagementButton; }
    [[nodiscard]] ui::ImageView* meArrowImageView() const { return _meArrowImageView; }

    void updateConstraints() override;

private:
    ui::ImageView* _mePhotoImageView;
    ui::Label* _meNameLabel;
    ui::Label* _meLevelLabel;
    ui::Label* _meAccountRemainsFixLabel;
    ui::Label* _meAccountRemainsLabel;
    ui::Button* _meAccountManagementButton;
    ui::ImageView* _meArrowImageView;
    bool _didSetupConstraints = false;
};

// The Me tab's header while nobody is signed in: the photo placeholder and "点击登录".
class MeInfoTempView : public ui::View {
    Q_OBJECT

public:
    explicit MeInfoTempView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* photoImageView() const { return _photoImageView; }
    [[nodiscard]] ui::Button* infoButton() const { return _infoButton; }

    void updateConstraints() override;

private:
    ui::ImageView* _photoImageView;
    ui::Button* _infoButton;
    bool _didSetupConstraints = false;
};
