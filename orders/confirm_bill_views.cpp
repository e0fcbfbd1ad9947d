/*
 * Builds the three white rows of the bill confirmation: the product, the price lines and the
 * amount to pay. Each label is made lazily by its getter and cached in a member, so the
 * constructor's addSubview calls and the later constraint setup reach the same objects. Each row
 * pairs a gray title label with a value label to its right. Each row installs its constraints only
 * on the first updateConstraints, guarded by _didSetupConstraints, before passing on to the base
 * class.
 */
#include "orders/confirm_bill_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

// Title labels start 12 from the row's leading edge and value labels stop 8 short of its trailing
// edge; 8 is also the product row's top and bottom margin.
constexpr double kLeadingInset = 12;
constexpr double kInset = 8;
// The price row's top and bottom margin, then the gap between its stacked lines.
constexpr double kPriceTopInset = 12;
constexpr double kPriceSpacing = 8;
const QSizeF kPayInfoSize{320, 50};

// A fixed label that keeps its width, and the value label that takes the rest.
ui::Label* makeFixLabel(double fontSize, const QString& text) {
    ui::Label* label = OrderLabels::make(fontSize, OrdersStyle::gray());
    label->setText(text);
    label->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    return label;
}

ui::Label* makeValueLabel(double fontSize) {
    ui::Label* label = OrderLabels::make(fontSize, OrdersStyle::gray());
    // With low hugging priority against the title's high one, the layout stretches this label
    // rather than the title across the space up to the trailing inset.
    label->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
    return label;
}

// `value` on `fix`'s line, from its trailing edge to the row's trailing inset.
void placeAfter(ui::Label* value, ui::Label* fix, ui::View* row) {
    // The value shares the title's top and starts right at its trailing edge with no gap; it gets
    // no bottom constraint, so the row's height comes from the titles alone.
    ui::makeConstraints(value, [fix, row](ui::ConstraintMaker& make) {
        make.top.equalTo(fix->top());
        make.leading.equalTo(fix->trailing());
        make.trailing.equalTo(row).offset(-kInset);
    });
}

} // namespace

ConfirmBillSnatchCellView::ConfirmBillSnatchCellView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    // The labels must be subviews before updateConstraints relates them to this view; the getter
    // calls here create them and add them.
    addSubview(snatchFixLabel());
    addSubview(snatchLabel());
}

ui::Label* ConfirmBillSnatchCellView::snatchFixLabel() {
    if (!_snatchFixLabel) {
        _snatchFixLabel = makeFixLabel(OrdersStyle::kRowFontSize, QStringLiteral("抢购商品："));
    }
    return _snatchFixLabel;
}

ui::Label* ConfirmBillSnatchCellView::snatchLabel() {
    if (!_snatchLabel) {
        _snatchLabel = OrderLabels::makeTwoLines(OrdersStyle::kRowFontSize, OrdersStyle::gray());
        // Low hugging lets the name take all the width left after the title, up to the trailing
        // inset.
        _snatchLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
    }
    return _snatchLabel;
}

void ConfirmBillSnatchCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(snatchFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kLeadingInset);
            // The title follows the name's top, so it lines up with the name's first line even
            // when the name takes two.
            make.top.equalTo(snatchLabel()->top());
        });
        ui::makeConstraints(snatchLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(snatchFixLabel()->trailing());
            make.trailing.equalTo(this).offset(-kInset);
            // The name's top and bottom set the row's height: a name h tall gives a row h + 16
            // tall.
            make.top.equalTo(this).offset(kInset);
            make.bottom.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

ConfirmBillSnatchInfoCellView::ConfirmBillSnatchInfoCellView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(goodsPriceFixLabel());
    addSubview(goodsPriceLabel());
    addSubview(snatchPriceFixLabel());
    addSubview(snatchPriceLabel());
    addSubview(payWayFixLabel());
    addSubview(payWayLabel());
}

ui::Label* ConfirmBillSnatchInfoCellView::goodsPriceFixLabel() {
    if (!_goodsPriceFixLabel) {
        _goodsPriceFixLabel = makeFixLabel(OrdersStyle::kConfirmPriceFontSize, QStringLiteral("商品金额："));
    }
    return _goodsPriceFixLabel;
}

ui::Label* ConfirmBillSnatchInfoCellView::goodsPriceLabel() {
    if (!_goodsPriceLabel) {
        _goodsPriceLabel = makeValueLabel(OrdersStyle::kConfirmPriceFontSize);
    }
    return _goodsPriceLabel;
}

ui::Label* ConfirmBillSnatchInfoCellView::snatchPriceFixLabel() {
    if (!_snatchPriceFixLabel) {
        _snatchPriceFixLabel = makeFixLabel(OrdersStyle::kConfirmPriceFontSize, QStringLiteral("抢购金额："));
    }
    return _snatchPriceFixLabel;
}

ui::Label* ConfirmBillSnatchInfoCellView::snatchPriceLabel() {
    if (!_snatchPriceLabel) {
        _snatchPriceLabel = makeValueLabel(OrdersStyle::kConfirmPriceFontSize);
    }
    return _snatchPriceLabel;
}

ui::Label* ConfirmBillSnatchInfoCellView::payWayFixLabel() {
    if (!_payWayFixLabel) {
        _payWayFixLabel = makeFixLabel(OrdersStyle::kConfirmPriceFontSize, QStringLiteral("消费方式："));
    }
    return _payWayFixLabel;
}

ui::Label* ConfirmBillSnatchInfoCellView::payWayLabel() {
    if (!_payWayLabel) {
        _payWayLabel = makeValueLabel(OrdersStyle::kConfirmPriceFontSize);
    }
    return _payWayLabel;
}

void ConfirmBillSnatchInfoCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The three titles stack from the top. With lines h tall the row is 12 + h + 8 + h + 8 + h
        // + 12 = 3h + 40 tall, closed by the bottom constraint on the last title.
        ui::makeConstraints(goodsPriceFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(this).offset(kLeadingInset);
            make.top.equalTo(this).offset(kPriceTopInset);
        });
        ui::makeConstraints(snatchPriceFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(goodsPriceFixLabel()->leading());
            make.top.equalTo(goodsPriceFixLabel()->bottom()).offset(kPriceSpacing);
        });
        ui::makeConstraints(payWayFixLabel(), [this](ui::ConstraintMaker& make) {
            make.leading.equalTo(snatchPriceFixLabel()->leading());
            make.top.equalTo(snatchPriceFixLabel()->bottom()).offset(kPriceSpacing);
            make.bottom.equalTo(this).offset(-kPriceTopInset);
        });
        // Each value sits on its title's line, so value heights play no part in the row's height.
        placeAfter(goodsPriceLabel(), goodsPriceFixLabel(), this);
        placeAfter(snatchPriceLabel(), snatchPriceFixLabel(), this);
        placeAfter(payWayLabel(), payWayFixLabel(), this);
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

ConfirmBillSnatchPayInfoCellView::ConfirmBillSnatchPayInfoCellView() {
    setBackgroundColor(OrdersStyle::white());
    addSubview(needPayFixLabel());
    addSubview(needPayLabel());
}

ui::Label* ConfirmBillSnatchPayInfoCellView::needPayFixLabel() {
    if (!_needPayFixLabel) {
        _needPayFixLabel = makeFixLabel(OrdersStyle::kRowFontSize, QStringLiteral("需付金额："));
    }
    return _needPayFixLabel;
}

ui::Label* ConfirmBillSnatchPayInfoCellView::needPayLabel() {
    if (!_needPayLabel) {
        _needPayLabel = makeValueLabel(OrdersStyle::kRowFontSize);
    }
    return _needPayLabel;
}

// The labels are only centred vertically, so nothing inside the row bounds its size; this fixed
// 320 by 50 is the only size the row itself proposes.
QSizeF ConfirmBillSnatchPayInfoCellView::intrinsicContentSize() const {
    return kPayInfoSize;
}

void ConfirmBillSnatchPayInfoCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(needPayFixLabel(), [this](ui::ConstraintMaker& make) {
            // Title and amount are both centred on the row's middle line; the amount starts right
            // after the title and ends 8 short of the trailing edge.
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kLeadingInset);
        });
        ui::makeConstraints(needPayLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(needPayFixLabel());
            make.leading.equalTo(needPayFixLabel()->trailing());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
