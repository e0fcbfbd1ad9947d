#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/core/view.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class DeleteLineLabel;
class OrangeButtonView;

// The order detail's product header: picture, name, current price and struck-through old price.
class BillDetailHeaderView : public ui::Control {
    Q_OBJECT

public:
    explicit BillDetailHeaderView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* billDetailImageView();
    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Label* currentMoneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::ImageView* _billDetailImageView = nullptr;
    ui::Label* _contentLabel = nullptr;
    ui::Label* _currentMoneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    bool _didSetupConstraints = false;
};

// A white section title bar with an orange title.
class BillDetailBarView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailBarView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* barTitleLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _barTitleLabel = nullptr;
    bool _didSetupConstraints = false;
};

// One row of the order block: a fixed label and its value.
class BillDetailOrderContentView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailOrderContentView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* fixLabel();
    [[nodiscard]] ui::Label* contentLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _fixLabel = nullptr;
    ui::Label* _contentLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The four order rows: number, time placed, quantity, pickup time.
class BillDetailOrderView : public ui::View {
    Q_OBJECT

public:
    explicit BillDetailOrderView(const QRectF& frame = {});

    [[nodiscard]] BillDetailOrderContentView* orderNumberView();
    [[nodiscard]] BillDetailOrderContentView* orderTimeView();
    [[nodiscard]] BillDetailOrderContentView* orderCapacityView();
    [[nodiscard]] BillDetailOrderContentView* orderTakenView();

    void updateConstraints() override;

private:
    [[nodiscard]] static BillDetailOrderContentView* makeRow(const QString& title);

    BillDetailOrderContentView* _orderNumberView = nullptr;
    BillDetailOrderContentView* _orderTimeView = nullptr;
    BillDetailOrderContentView* _orderCapacityView = nullptr;
    BillDetailOrderContentView* _orderTakenView = nullptr;
    bool _didSetupConstraints = false;
};

// The pickup-code block: a note, the code line and the button that shows the code as a QR code.
// The code is kept apart from the line's text, so it is handed on whole whatever it holds.
class BillDetailOrderTakenContentView : public ui::View {
    Q_OBJECT

public:
    static constexpr auto kTokenPrefix = "商品领取码: ";

    explicit BillDetailOrderTakenContentView(const QRectF& frame = {});

    [[nodiscard]] const QString& pickupCode() const { return _pickupCode; }
    void setPickupCode(const QString& code);

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::Label* tokenLabel();
    [[nodiscard]] OrangeButtonView* checkTokenCodeButtonView();

    void updateConstraints() override;

private:
    QString _pickupCode;
    ui::Label* _titleLabel = nullptr;
    ui::Label* _tokenLabel = nullptr;
    OrangeButtonView* _checkTokenCodeButtonView = nullptr;
    bool _didSetupConstraints = false;
};
