#pragma once

#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class ImageView;
class Label;
class QuantityStepper;
} // namespace ui
class CheckBox;
class DeleteLineLabel;

// One goods item of the cart: a check box, the picture, name, price, struck-through old price and a
// quantity stepper. The check box and the stepper change only what they show.
class ShoppingCarTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    ShoppingCarTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] CheckBox* checkBox();
    [[nodiscard]] ui::ImageView* shoppingImageView();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] ui::QuantityStepper* quantityStepper();

    void updateConstraints() override;

private:
    CheckBox* _checkBox = nullptr;
    ui::ImageView* _shoppingImageView = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    ui::QuantityStepper* _quantityStepper = nullptr;
    bool _didSetupConstraints = false;
};

// A shop's header in the cart: a check box, the shop's name and an arrow.
class ShoppingCarTableHeaderCell : public ui::View {
    Q_OBJECT

public:
    explicit ShoppingCarTableHeaderCell(const QRectF& frame = {});

    [[nodiscard]] CheckBox* checkBox();
    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    CheckBox* _checkBox = nullptr;
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};
