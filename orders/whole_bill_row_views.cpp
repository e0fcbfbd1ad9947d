/*
 * Builds the three strips shown with an order in the list, together with the framed button they
 * use. Each strip reports a 320×30 intrinsic size and has a white background. Subviews are created
 * lazily by their getters, which the constructors call in order to add them, and constraints are
 * installed only on the first updateConstraints pass. Pieces at the trailing end are chained
 * inward, each one pinned to the leading edge of the piece already placed. Labels and actions are
 * left for a host to fill and wire.
 */
#include "orders/whole_bill_row_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

// The intrinsic content size returned by every strip, used wherever a layout gives the strip no
// size of its own.
const QSizeF kRowSize{320, 30};
const QSizeF kActionButtonSize{70, 25};
constexpr double kBorderWidth = 0.5;
constexpr double kInset = 8;
constexpr double kButtonSpacing = 4;

// Every strip label uses the row font size. Labels that a host fills later keep the empty default
// text.
ui::Label* makeLabel(const QColor& color, const QString& text = {}) {
    ui::Label* label = OrderLabels::make(OrdersStyle::kRowFontSize, color);
    label->setText(text);
    return label;
}

} // namespace

// OrderButtonView supplies the button; this constructor only restyles it. The title colour is set
// for the normal state only, so other states keep what the base gave them.
WholeBillButtonView::WholeBillButtonView(const QRectF& frame)
    : OrderButtonView(frame) {
    wholeBillButton()->titleLabel()->setFont(OrdersStyle::font(OrdersStyle::kRowFontSize));
    wholeBillButton()->setTitleColorForState(OrdersStyle::orange(), ui::ControlStateNormal);
    wholeBillButton()->setBorderColor(OrdersStyle::orange());
    wholeBillButton()->setBorderWidth(kBorderWidth);
}

// This first call to each getter creates all three buttons and adds them.
WholeBillTableButtonsView::WholeBillTableButtonsView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(removeOrderButtonView());
    addSubview(appendCommentButtonView());
    addSubview(seeCargoFlow());
}

WholeBillButtonView* WholeBillTableButtonsView::removeOrderButtonView() {
    if (!_removeOrderButtonView) {
        // makeTitled is given the subclass, so WholeBillButtonView's restyling constructor runs
        // for every action button.
        _removeOrderButtonView = OrderButtonView::makeTitled<WholeBillButtonView>(QStringLiteral("删除订单"));
    }
    return _removeOrderButtonView;
}

WholeBillButtonView* WholeBillTableButtonsView::appendCommentButtonView() {
    if (!_appendCommentButtonView) {
        _appendCommentButtonView =
            OrderButtonView::makeTitled<WholeBillButtonView>(QStringLiteral("追加评论"));
    }
    return _appendCommentButtonView;
}

WholeBillButtonView* WholeBillTableButtonsView::seeCargoFlow() {
    if (!_seeCargoFlow) {
        _seeCargoFlow = OrderButtonView::makeTitled<WholeBillButtonView>(QStringLiteral("查看物流"));
    }
    return _seeCargoFlow;
}

QSizeF WholeBillTableButtonsView::intrinsicContentSize() const {
    return kRowSize;
}

// The buttons are 70 wide, 4 apart, and end 8 from the trailing edge. In a 320-wide strip, "查看物流"
// spans 242–312, "追加评论" spans 168–238 and "删除订单" spans 94–164.
void WholeBillTableButtonsView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(seeCargoFlow(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kActionButtonSize);
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(appendCommentButtonView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kActionButtonSize);
            make.centerY.equalTo(this);
            // Each button's trailing edge is the leading edge of the button to its right minus
            // kButtonSpacing.
            make.trailing.equalTo(seeCargoFlow()->leading()).offset(-kButtonSpacing);
        });
        ui::makeConstraints(removeOrderButtonView(), [this](ui::ConstraintMaker& make) {
            make.size.equalTo(kActionButtonSize);
            make.centerY.equalTo(this);
            make.trailing.equalTo(appendCommentButtonView()->leading()).offset(-kButtonSpacing);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

WholeBillExpressView::WholeBillExpressView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(expressFixLabel());
    addSubview(expressLabel());
}

ui::Label* WholeBillExpressView::expressFixLabel() {
    if (!_expressFixLabel) {
        // The fixed prefix "快递：" is set once here; only expressLabel changes its text.
        _expressFixLabel = makeLabel(OrdersStyle::orange(), QStringLiteral("快递："));
    }
    return _expressFixLabel;
}

ui::Label* WholeBillExpressView::expressLabel() {
    if (!_expressLabel) {
        _expressLabel = makeLabel(OrdersStyle::orange());
    }
    return _expressLabel;
}

QSizeF WholeBillExpressView::intrinsicContentSize() const {
    return kRowSize;
}

// The company name is pinned to the trailing edge, and the prefix follows its leading edge with no
// gap, so the prefix moves left as the name grows.
void WholeBillExpressView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(expressLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(expressFixLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(expressLabel()->leading());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

WholeBillTableSummaryView::WholeBillTableSummaryView(const QRectF& frame)
    : ui::View(frame) {
    // This first call to each getter creates the status, the fixed "合计：" text and the total, and
    // adds them.
    setBackgroundColor(OrdersStyle::white());
    addSubview(statusLabel());
    addSubview(totalMoneyFixLabel());
    addSubview(totalMoneyLabel());
}

ui::Label* WholeBillTableSummaryView::statusLabel() {
    if (!_statusLabel) {
        _statusLabel = makeLabel(OrdersStyle::gray());
    }
    return _statusLabel;
}

ui::Label* WholeBillTableSummaryView::totalMoneyFixLabel() {
    if (!_totalMoneyFixLabel) {
        _totalMoneyFixLabel = makeLabel(OrdersStyle::gray(), QStringLiteral("合计："));
    }
    return _totalMoneyFixLabel;
}

ui::Label* WholeBillTableSummaryView::totalMoneyLabel() {
    if (!_totalMoneyLabel) {
        _totalMoneyLabel = makeLabel(OrdersStyle::orange());
    }
    return _totalMoneyLabel;
}

QSizeF WholeBillTableSummaryView::intrinsicContentSize() const {
    return kRowSize;
}

// The status is pinned to the leading edge. The total sits at the trailing edge, with its prefix
// hugging the total's leading edge so that both move together as the amount's text changes.
void WholeBillTableSummaryView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(statusLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(totalMoneyLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::makeConstraints(totalMoneyFixLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.trailing.equalTo(totalMoneyLabel()->leading());
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
