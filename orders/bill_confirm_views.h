#pragma once

#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class ImageView;
class Label;
} // namespace ui
class DeleteLineLabel;
class OrangeButtonView;

// The checkout's receiver line: "收货人：" and the name at the leading end, "电话：" and the phone
// at the trailing end.
class BillConfirmCargoReceiverInfoView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmCargoReceiverInfoView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* cargoReceiverFixLabel();
    [[nodiscard]] ui::Label* cargoReceiverLabel();
    [[nodiscard]] ui::Label* phoneFixLabel();
    [[nodiscard]] ui::Label* phoneLabel();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::Label* _cargoReceiverFixLabel = nullptr;
    ui::Label* _cargoReceiverLabel = nullptr;
    ui::Label* _phoneFixLabel = nullptr;
    ui::Label* _phoneLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The checkout's address line: a location mark, "收货地址：", the address and an arrow.
class BillConfirmCargoAddressInfoView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmCargoAddressInfoView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* locationImageView();
    [[nodiscard]] ui::Label* addressFixLabel();
    [[nodiscard]] ui::Label* addressLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    [[nodiscard]] QSizeF intrinsicContentSize() const override;
    void updateConstraints() override;

private:
    ui::ImageView* _locationImageView = nullptr;
    ui::Label* _addressFixLabel = nullptr;
    ui::Label* _addressLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// A shop's header in the checkout: its name and an arrow right after it.
class BillConfirmTableHeaderView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmTableHeaderView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* titleLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::Label* _titleLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// An item of the checkout: picture, name, colour, price, struck-through old price and quantity.
class BillConfirmTableContentView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmTableContentView(const QRectF& frame = {});

    [[nodiscard]] ui::ImageView* imageView();
    [[nodiscard]] ui::Label* contentLabel();
    [[nodiscard]] ui::Label* colorFixLabel();
    [[nodiscard]] ui::Label* colorLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] ui::Label* quantityLabel();

    void updateConstraints() override;

private:
    ui::ImageView* _imageView = nullptr;
    ui::Label* _contentLabel = nullptr;
    ui::Label* _colorFixLabel = nullptr;
    ui::Label* _colorLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    ui::Label* _quantityLabel = nullptr;
    bool _didSetupConstraints = false;
};

// "配送方式：" at the leading end, "快递：" and the delivery charge at the trailing end.
class BillConfirmTableSendWayView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmTableSendWayView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* sendWayFixLabel();
    [[nodiscard]] ui::Label* sendWayLabel();
    [[nodiscard]] ui::Label* moneyLabel();

    void updateConstraints() override;

private:
    ui::Label* _sendWayFixLabel = nullptr;
    ui::Label* _sendWayLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    bool _didSetupConstraints = false;
};

// "给卖家留言：" and the message.
class BillConfirmTableMessageView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmTableMessageView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* messageFixLabel();
    [[nodiscard]] ui::Label* messageLabel();

    void updateConstraints() override;

private:
    ui::Label* _messageFixLabel = nullptr;
    ui::Label* _messageLabel = nullptr;
    bool _didSetupConstraints = false;
};

// The item count, "合计：" and the shop's total at the trailing end.
class BillConfirmTableSummaryView : public ui::View {
    Q_OBJECT

public:
    explicit BillConfirmTableSummaryView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* totalLabel();
    [[nodiscard]] ui::Label* totalFixPriceLabel();
    [[nodiscard]] ui::Label* totalPriceLabel();

    void updateConstraints() override;

private:
    ui::Label* _totalLabel = nullptr;
    ui::Label* _totalFixPriceLabel = nullptr;
    ui::Label* _totalPriceLabel = nullptr;
    bool _didSetupConstraints = false;
};

// An item row of the checkout: the item, then its delivery, message and total lines, one point
// apart on the grey of the list.
class BillConfirmTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    BillConfirmTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] BillConfirmTableContentView* tableContentView();
    [[nodiscard]] BillConfirmTableSendWayView* tableSendWayView();
    [[nodiscard]] BillConfirmTableMessageView* tableMessageView();
    [[nodiscard]] BillConfirmTableSummaryView* tableSummaryView();

    void updateConstraints() override;

private:
    BillConfirmTableContentView* _tableContentView = nullptr;
    BillConfirmTableSendWayView* _tableSendWayView = nullptr;
    BillConfirmTableMessageView* _tableMessageView = nullptr;
    BillConfirmTableSummaryView* _tableSummaryView = nullptr;
    bool _didSetupConstraints = false;
};

// The checkout's last row: "合计：", the grand total and "确认".
class BillConfirmSummaryTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    BillConfirmSummaryTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] ui::Label* totalPriceFixLabel();
    [[nodiscard]] ui::Label* totalPriceLabel();
    [[nodiscard]] OrangeButtonView* confirmButtonView();

    void updateConstraints() override;

private:
    ui::Label* _totalPriceFixLabel = nullptr;
    ui::Label* _totalPriceLabel = nullptr;
    OrangeButtonView* _confirmButtonView = nullptr;
    bool _didSetupConstraints = false;
};
