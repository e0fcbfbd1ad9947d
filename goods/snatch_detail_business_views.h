#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"

#include <functional>

// The merchant block of the goods detail: name and address over an invisible tap zone that opens
// the merchant, and a phone button that calls it.
class SnatchDetailBusinessProfileView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailBusinessProfileView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* addressLabel();
    [[nodiscard]] ui::Label* distanceLabel();
    [[nodiscard]] ui::Button* phoneButton();
    [[nodiscard]] ui::Button* clickZoneView();
    [[nodiscard]] ui::ImageView* arrowImageView();
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::Label* _addressLabel = nullptr;
    ui::Label* _distanceLabel = nullptr;
    ui::Button* _phoneButton = nullptr;
    ui::Button* _clickZoneView = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// The merchant's job offer: its requirement in orange and an arrow that opens it.
class SnatchDetailBusinessRecruitBar : public ui::View {
    Q_OBJECT

public:
    SnatchDetailBusinessRecruitBar();

    [[nodiscard]] ui::Label* textLabel();
    [[nodiscard]] ui::Button* arrowButton();
    // Run when the arrow is tapped; nothing happens while it is not set.
    void setArrowClick(std::function<void()> arrowClick) { _arrowClick = std::move(arrowClick); }
    void handleArrowButton(ui::Button* button);
    void updateConstraints() override;

private:
    ui::Label* _textLabel = nullptr;
    ui::Button* _arrowButton = nullptr;
    std::function<void()> _arrowClick;
    bool _didSetupConstraints = false;
};
