/*
 * Declares the order list's views: a product's content view, the table cell that holds one, and an
 * order's section header and footer. Each subview is a lazily created member reached through its
 * getter, and each class keeps a flag so that updateConstraints makes its constraints once.
 */
#pragma once

#include "platform/ui/controls/control.h"
#include "platform/ui/lists/table_view_cell.h"

namespace ui {
// Forward declarations are enough here, as these types appear only as pointers.
class ImageView;
class Label;
} // namespace ui
class DeleteLineLabel;

// One product of an order in the order list: picture, name, price, old price, quantity and state.
class WholeBillTableContentView : public ui::View {
    Q_OBJECT

public:
    explicit WholeBillTableContentView(const QRectF& frame = {});

    // Each getter creates its view on the first call and returns that same object afterwards;
    // callers set a row's values through them.
    [[nodiscard]] ui::ImageView* photoImageView();
    [[nodiscard]] ui::Label* billContentLabel();
    [[nodiscard]] ui::Label* moneyLabel();
    [[nodiscard]] DeleteLineLabel* oldMoneyLabel();
    [[nodiscard]] ui::Label* billQuantityLabel();
    [[nodiscard]] ui::Label* fetchStateLabel();

    void updateConstraints() override;

private:
    ui::ImageView* _photoImageView = nullptr;
    ui::Label* _billContentLabel = nullptr;
    ui::Label* _moneyLabel = nullptr;
    DeleteLineLabel* _oldMoneyLabel = nullptr;
    ui::Label* _billQuantityLabel = nullptr;
    ui::Label* _fetchStateLabel = nullptr;
    // Set once the constraints exist, so that updateConstraints never adds them twice.
    bool _didSetupConstraints = false;
};

// A table row holding one WholeBillTableContentView that fills its content view.
class WholeBillTableViewCell : public ui::TableViewCell {
    Q_OBJECT

public:
    WholeBillTableViewCell(ui::TableViewCellStyle style, const QString& reuseIdentifier);

    [[nodiscard]] WholeBillTableContentView* wholeBillTableContentView();

    void updateConstraints() override;

private:
    WholeBillTableContentView* _wholeBillTableContentView = nullptr;
    bool _didSetupConstraints = false;
};

// An order's section header: the shop's name, an arrow and the order's status.
class WholeBillTableViewHeaderView : public ui::Control {
    Q_OBJECT

public:
    explicit WholeBillTableViewHeaderView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* nameLabel();
    [[nodiscard]] ui::Label* stateLabel();
    [[nodiscard]] ui::ImageView* arrowImageView();

    void updateConstraints() override;

private:
    ui::Label* _nameLabel = nullptr;
    ui::Label* _stateLabel = nullptr;
    ui::ImageView* _arrowImageView = nullptr;
    bool _didSetupConstraints = false;
};

// An order's section footer: "合计：" and the total.
class WholeBillTableViewFooterView : public ui::Control {
    Q_OBJECT

public:
    explicit WholeBillTableViewFooterView(const QRectF& frame = {});

    [[nodiscard]] ui::Label* totalMoneyFixLabel();
    [[nodiscard]] ui::Label* totalMoneyLabel();

    void updateConstraints() override;

private:
    ui::Label* _totalMoneyFixLabel = nullptr;
    ui::Label* _totalMoneyLabel = nullptr;
    bool _didSetupConstraints = false;
};
