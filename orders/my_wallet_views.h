#pragma once

#include "platform/ui/core/view.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {
class Label;
}

// The wallet's white profile block: the user's name and level on one line, the phone below.
class MyWalletProfileView : public ui::View {
    Q_OBJECT

public:
    explicit MyWalletProfileView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label* levelLabel() const { return _levelLabel; }
    [[nodiscard]] ui::Label* phoneLabel() const { return _phoneLabel; }

    void updateConstraints() override;

private:
    ui::Label* _nameLabel;
    ui::Label* _levelLabel;
    ui::Label* _phoneLabel;
    bool _didSetupConstraints = false;
};

// A white amount row of the wallet: its title at the left, its value at the right.
class MyWalletCellView : public ui::View {
    Q_OBJECT

public:
    explicit MyWalletCellView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* nameLabel() const { return _nameLabel; }
    [[nodiscard]] ui::Label* moneyLabel() const { return _moneyLabel; }

    void updateConstraints() override;

private:
    ui::Label* _nameLabel;
    ui::Label* _moneyLabel;
    bool _didSetupConstraints = false;
};

// A transaction record: payment type and amount on top, "交易成功" and the time below, on a white
// card inset in the grey row.
class MyWalletDealRecordTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    explicit MyWalletDealRecordTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                             const QString& reuseIdentifier = {});

    [[nodiscard]] ui::View* innerContentView() const { return _innerContentView; }
    [[nodiscard]] ui::Label* payTypeLabel() const { return _payTypeLabel; }
    [[nodiscard]] ui::Label* moneyLabel() const { return _moneyLabel; }
    [[nodiscard]] ui::Label* payResultLabel() const { return _payResultLabel; }
    [[nodiscard]] ui::Label* timeLabel() const { return _timeLabel; }

    void updateConstraints() override;

private:
    ui::View* _innerContentView;
    ui::Label* _payTypeLabel;
    ui::Label* _moneyLabel;
    ui::Label* _payResultLabel;
    ui::Label* _timeLabel;
    bool _didSetupConstraints = false;
};
