#pragma once

#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class DeleteLineLabel;
class OrangeButtonView;

// The merchant's name with its certification, its address and the phone button.
class BusinessDetailTitleAddressView : public ui::View {
    Q_OBJECT

public:
    BusinessDetailTitleAddressView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* clockImageView();
    [[nodiscard]] ui::Label* identificationLabel();
    [[nodiscard]] ui::ImageView* locationImageView();
    [[nodiscard]] ui::Label* addressFixLabel();
    [[nodiscard]] ui::Label* addressLabel();
    [[nodiscard]] ui::Button* phoneButton();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _clockImageView = nullptr;
    ui::Label* _identificationLabel = nullptr;
    ui::ImageView* _locationImageView = nullptr;
    ui::Label* _addressFixLabel = nullptr;
    ui::Label* _addressLabel = nullptr;
    ui::Button* _phoneButton = nullptr;
    bool _didSetupConstraints = false;
};

// A white section bar: a bold grey title at the left, an orange note at the right.
class BusinessDetailBarView : public ui::View {
    Q_OBJECT

public:
    BusinessDetailBarView();

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* contentLabel();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::Label* _contentLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The merchant's description on white.
class BusinessDetailProfileView : public ui::View {
    Q_OBJECT

public:
    BusinessDetailProfileView();

    [[nodiscard]] ui::Label* contentLabel();

    void updateConstraints() override;

private:
    ui::Label* _contentLabel = nullptr;
    bool _didSetupConstraints = false;
};

// A gift of the merchant: picture, name, price and struck-through old price, and a button naming
// the day it goes on sale or that it is on sale now.
class BusinessDetailGiftTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    static constexpr auto kReuseIdentifier = "Cell";

    explicit BusinessDetailGiftTableViewCell(
        ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
        const QString& reuseIdentifier = QLatin1String(kReuseIdentifier));

    [[nodiscard]] ui::ImageView* giftImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] OrangeButtonView* timeOrangeView();

    void updateConstraints() override;

private:
    ui::ImageView* _giftImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    OrangeButtonView* _timeOrangeView = nullptr;
    bool _didSetupConstraints = false;
};
