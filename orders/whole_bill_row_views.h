#pragma once

#include "orders/order_button_view.h"

namespace ui {
class Label;
}

// An order row's action button: orange title in an orange 0.5-point frame.
class WholeBillButtonView : public OrderButtonView {
    Q_OBJECT

public:
    explicit WholeBillButtonView(const QRectF& frame = {});

    [[nodiscard]] ui::Button* wholeBillButton() const { return button(); }
};

// An order row's actions: "删除订单", "追加评论" and "查看物流" at the trailing end. Hosts wire them.
class WholeBillTableButtonsView : public ui::View {
    Q_OBJECT

public:
    explicit WholeBillTableButtonsView(const QRectF& frame = {});

    [[nodiscard]] WholeBillButtonView* removeOrderButtonView();
    [[nodiscard]] WholeBillButtonView* appendCommentButtonView();
    [[nodiscard]] WholeBillButtonView* seeCargoFlow();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    WholeBillButtonView* _removeOrderButtonView = nullptr;
    WholeBillButtonView* _appendCommentButtonView = nullptr;
    WholeBillButtonView* _seeCargoFlow = nullptr;
    bool _didSetupConstraints = false;
};

// An order's express company at the trailing end, after "快递：". Empty until a host sets it.
class WholeBillExpressView : public ui::View {
    Q_OBJECT

public:
    explicit WholeBillExpressView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* expressFixLabel();
    [[nodiscard]] ui::Label* expressLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _expressFixLabel = nullptr;
    ui::Label* _expressLabel = nullptr;
    bool _didSetupConstraints = false;
};

// An order's state at the leading end and "合计：" with the total at the trailing end. The state
// and the total are empty until a host sets them.
class WholeBillTableSummaryView : public ui::View {
    Q_OBJECT

public:
    explicit WholeBillTableSummaryView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* statusLabel();
    [[nodiscard]] ui::Label* totalMoneyFixLabel();
    [[nodiscard]] ui::Label* totalMoneyLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _statusLabel = nullptr;
    ui::Label* _totalMoneyFixLabel = nullptr;
    ui::Label* _totalMoneyLabel = nullptr;
    bool _didSetupConstraints = false;
};
