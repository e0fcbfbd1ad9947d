#pragma once

#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/view.h"
#include "widgets/delete_line_label.h"

// The plain blocks of the goods detail page. Each is white, makes its subviews on first access and
// installs its constraints once; the page fills the labels and connects the buttons.

// The product's name and sale title.
class SnatchDetailProfileView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailProfileView();

    [[nodiscard]] ui::Label* nameLabel();
    [[nodiscard]] ui::Label* saleTitleLabel();
    void updateConstraints() override;

private:
    ui::Label* _nameLabel = nullptr;
    ui::Label* _saleTitleLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The snatch price, the former price struck through, and the snatch button.
class SnatchDetailSnatchView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailSnatchView();

    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] ui::Button* snatchButton();
    void setSnatchButtonNormalBackgroundImage(const QPixmap& image);
    void setSnatchButtonSelectedBackgroundImage(const QPixmap& image);
    void updateConstraints() override;

private:
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    ui::Button* _snatchButton = nullptr;
    bool _didSetupConstraints = false;
};

// The two guarantee badges on the left, the remaining and sold counts on the right.
class SnatchDetailGuaranteeView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailGuaranteeView();

    [[nodiscard]] ui::Label* guaranteeLabel_1();
    [[nodiscard]] ui::Label* guaranteeLabel_2();
    [[nodiscard]] ui::Label* remainsFixLabel();
    [[nodiscard]] ui::Label* remainsLabel();
    [[nodiscard]] ui::Label* soldFixLabel();
    [[nodiscard]] ui::Label* soldLabel();
    void updateConstraints() override;

private:
    ui::Label* makeLabel(ui::Label*& label, const char* text = "");

    ui::Label* _guaranteeLabel_1 = nullptr;
    ui::Label* _guaranteeLabel_2 = nullptr;
    ui::Label* _remainsFixLabel = nullptr;
    ui::Label* _remainsLabel = nullptr;
    ui::Label* _soldFixLabel = nullptr;
    ui::Label* _soldLabel = nullptr;
    bool _didSetupConstraints = false;
};

// A section's bold title ("购买须知", "商品详情", "评价").
class SnatchDetailAttentionBarView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailAttentionBarView();

    [[nodiscard]] ui::Label* titleLabel();
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The merchant section's title with a location mark at its right end.
class SnatchDetailBusinessBarView : public ui::View {
    Q_OBJECT

public:
    SnatchDetailBusinessBarView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Button* locationButton();
    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::Button* _locationButton = nullptr;
    bool _didSetupConstraints = false;
};
