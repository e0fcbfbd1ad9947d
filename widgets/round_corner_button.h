#pragma once

#include "platform/ui/core/view.h"

#include <functional>

namespace ui {
class Button;
}

// A rounded button in one of two schemes (orange with a white title, or white with an orange
// title), with an enabled and a disabled look; a tap runs buttonClicked when it is set.
class RoundCornerButton : public ui::View {
    Q_OBJECT

public:
    static constexpr double kIntrinsicWidth = 220;
    static constexpr double kIntrinsicHeight = 40;

    explicit RoundCornerButton(const QRectF& frame = {});

    [[nodiscard]] ui::Button* roundCornerButton();

    void setButtonTitle(const QString& title);
    void setOrangeBGAndWhiteTitle();
    void setWhiteBGAndOrangeTitle();
    void setTitleFontSize(double size);
    void setButtonCornerRadius(double radius);
    // Enables the button and shows its scheme again, read back from the title colour.
    void setButtonEnabled();
    // Disables the button on a dark orange background; the title colour stays.
    void setButtonDisabled();

    [[nodiscard]] const std::function<void()>& buttonClicked() const { return _buttonClicked; }
    void setButtonClicked(std::function<void()> block) { _buttonClicked = std::move(block); }

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    void handleRoundCornerButton();

    ui::Button* _roundCornerButton = nullptr;
    std::function<void()> _buttonClicked;
    bool _didSetupConstraints = false;
};
