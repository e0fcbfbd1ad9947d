#pragma once

#include "platform/ui/core/view.h"

namespace ui {
class Label;
}

// The confirmation's product row: "抢购商品：" and the name on at most two lines.
class ConfirmBillSnatchCellView : public ui::View {
    Q_OBJECT

public:
    explicit ConfirmBillSnatchCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* snatchFixLabel();
    [[nodiscard]] ui::Label* snatchLabel();

    void updateConstraints() override;

private:
    ui::Label* _snatchFixLabel = nullptr;
    ui::Label* _snatchLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The confirmation's price rows: goods price, snatch price and the way the product is collected.
class ConfirmBillSnatchInfoCellView : public ui::View {
    Q_OBJECT

public:
    explicit ConfirmBillSnatchInfoCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* goodsPriceFixLabel();
    [[nodiscard]] ui::Label* goodsPriceLabel();
    [[nodiscard]] ui::Label* snatchPriceFixLabel();
    [[nodiscard]] ui::Label* snatchPriceLabel();
    [[nodiscard]] ui::Label* payWayFixLabel();
    [[nodiscard]] ui::Label* payWayLabel();

    void updateConstraints() override;

private:
    ui::Label* _goodsPriceFixLabel = nullptr;
    ui::Label* _goodsPriceLabel = nullptr;
    ui::Label* _snatchPriceFixLabel = nullptr;
    ui::Label* _snatchPriceLabel = nullptr;
    ui::Label* _payWayFixLabel = nullptr;
    ui::Label* _payWayLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The confirmation's amount row: "需付金额：" and the amount.
class ConfirmBillSnatchPayInfoCellView : public ui::View {
    Q_OBJECT

public:
    ConfirmBillSnatchPayInfoCellView();

    [[nodiscard]] ui::Label* needPayFixLabel();
    [[nodiscard]] ui::Label* needPayLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _needPayFixLabel = nullptr;
    ui::Label* _needPayLabel = nullptr;
    bool _didSetupConstraints = false;
};
