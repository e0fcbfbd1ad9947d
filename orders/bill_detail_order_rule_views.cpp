/*
 * Lays out the rule block of an order's detail: captioned rule rows, a usage-notes view with a
 * caption and three fixed lines, and a content view that stacks four rows and the notes above a
 * centred button. Every view uses the same pattern: each child is created by its getter on first
 * call, and the constructor calls the getters so each child is made once and added.
 * updateConstraints installs constraints only on its first run and then calls the base class.
 */
#include "orders/bill_detail_order_rule_views.h"

#include "orders/order_labels.h"
#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"
#include "widgets/orange_button_view.h"

namespace {

constexpr double kInset = 8;
// Heights used by the content view: 20 for each captioned row and 80 for the usage-notes row.
constexpr double kRowHeight = 20;
constexpr double kUsageHeight = 80;
constexpr double kUsageLineSpacing = 4;
constexpr double kButtonTopSpacing = 12;
constexpr double kButtonWidth = 160;

// Every rule label shares the rule font size; only the colour and the optional starting text
// differ.
ui::Label* makeRuleLabel(const QColor& color, const QString& text = {}) {
    ui::Label* label = OrderLabels::make(OrdersStyle::kRuleFontSize, color);
    label->setText(text);
    return label;
}

// The caption is set through the row's getter, which returns the label the row's constructor
// already added. Autoresizing-mask translation is switched off so the content view's constraints
// alone place the row.
BillDetailOrderRuleContentCellView* makeRow(const QString& title) {
    auto* row = new BillDetailOrderRuleContentCellView();
    row->fixLabel()->setText(title);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

} // namespace

BillDetailOrderRuleContentCellView::BillDetailOrderRuleContentCellView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(fixLabel());
    addSubview(contentLabel());
}

ui::Label* BillDetailOrderRuleContentCellView::fixLabel() {
    if (!_fixLabel) {
        _fixLabel = makeRuleLabel(OrdersStyle::gray());
        // High hugging keeps the caption at its text width.
        _fixLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultHigh, ui::Axis::Horizontal);
    }
    return _fixLabel;
}

ui::Label* BillDetailOrderRuleContentCellView::contentLabel() {
    if (!_contentLabel) {
        _contentLabel = makeRuleLabel(OrdersStyle::gray());
        // Low hugging lets the content label, pinned at both ends, take all the width left after
        // the caption.
        _contentLabel->setContentHuggingPriorityForAxis(ui::kLayoutPriorityDefaultLow, ui::Axis::Horizontal);
    }
    return _contentLabel;
}

// The caption starts 8 from the leading edge. The content runs from the caption's end to 8 before
// the trailing edge, both centred vertically in the row.
void BillDetailOrderRuleContentCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(fixLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(this).offset(kInset);
        });
        ui::makeConstraints(contentLabel(), [this](ui::ConstraintMaker& make) {
            make.centerY.equalTo(this);
            make.leading.equalTo(fixLabel()->trailing());
            make.trailing.equalTo(this).offset(-kInset);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillDetailOrderRuleUsageContentCellView::BillDetailOrderRuleUsageContentCellView(const QRectF& frame)
    : ui::View(frame) {
    addSubview(usageFixLabel());
    addSubview(usageLabelTop());
    addSubview(usageLabelMid());
    addSubview(usageLabelBottom());
}

ui::Label* BillDetailOrderRuleUsageContentCellView::usageFixLabel() {
    if (!_usageFixLabel) {
        _usageFixLabel = makeRuleLabel(OrdersStyle::gray(), QStringLiteral("使用须知："));
    }
    return _usageFixLabel;
}

ui::Label* BillDetailOrderRuleUsageContentCellView::usageLabelTop() {
    if (!_usageLabelTop) {
        _usageLabelTop =
            makeRuleLabel(OrdersStyle::orange(), QStringLiteral("——每天商品数量有限，请抢到的顾客及时领取"));
    }
    return _usageLabelTop;
}

ui::Label* BillDetailOrderRuleUsageContentCellView::usageLabelMid() {
    if (!_usageLabelMid) {
        _usageLabelMid =
            makeRuleLabel(OrdersStyle::orange(), QStringLiteral("——如果超过预约时间2个小时，请重新抢购"));
    }
    return _usageLabelMid;
}

ui::Label* BillDetailOrderRuleUsageContentCellView::usageLabelBottom() {
    if (!_usageLabelBottom) {
        _usageLabelBottom = makeRuleLabel(OrdersStyle::orange(), QStringLiteral("——商家提供免费停车位"));
    }
    return _usageLabelBottom;
}

void BillDetailOrderRuleUsageContentCellView::updateConstraints() {
    if (!_didSetupConstraints) {
        // The caption is pinned on both sides 8 in, 4 below the top of the view.
        ui::makeConstraints(usageFixLabel(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(this).offset(kUsageLineSpacing);
            make.leading.equalTo(this).offset(kInset);
            make.trailing.equalTo(this).offset(-kInset);
        });
        ui::View* previous = usageFixLabel();
        // Each note starts 4 below the label above it and is pinned on its leading side only, so
        // it keeps its text width. Because previous is captured by value, each line is tied to the
        // label before it.
        for (ui::Label* line : {usageLabelTop(), usageLabelMid(), usageLabelBottom()}) {
            ui::makeConstraints(line, [this, previous](ui::ConstraintMaker& make) {
                make.top.equalTo(previous->bottom()).offset(kUsageLineSpacing);
                make.leading.equalTo(this).offset(kInset);
            });
            previous = line;
        }
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}

BillDetailOrderRuleContentView::BillDetailOrderRuleContentView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::white());
    addSubview(effectView());
    addSubview(takenTimeView());
    addSubview(takenPlaceView());
    addSubview(appointmentInfoView());
    addSubview(usageView());
    addSubview(watchDetailButtonView());
}

BillDetailOrderRuleContentCellView* BillDetailOrderRuleContentView::effectView() {
    if (!_effectView) {
        _effectView = makeRow(QStringLiteral("有效期："));
    }
    return _effectView;
}

BillDetailOrderRuleContentCellView* BillDetailOrderRuleContentView::takenTimeView() {
    if (!_takenTimeView) {
        _takenTimeView = makeRow(QStringLiteral("领取时间："));
    }
    return _takenTimeView;
}

BillDetailOrderRuleContentCellView* BillDetailOrderRuleContentView::takenPlaceView() {
    if (!_takenPlaceView) {
        _takenPlaceView = makeRow(QStringLiteral("领取地点："));
    }
    return _takenPlaceView;
}

BillDetailOrderRuleContentCellView* BillDetailOrderRuleContentView::appointmentInfoView() {
    if (!_appointmentInfoView) {
        _appointmentInfoView = makeRow(QStringLiteral("预约信息："));
    }
    return _appointmentInfoView;
}

BillDetailOrderRuleUsageContentCellView* BillDetailOrderRuleContentView::usageView() {
    if (!_usageView) {
        _usageView = new BillDetailOrderRuleUsageContentCellView();
        _usageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _usageView;
}

OrangeButtonView* BillDetailOrderRuleContentView::watchDetailButtonView() {
    if (!_watchDetailButtonView) {
        _watchDetailButtonView = new OrangeButtonView();
        _watchDetailButtonView->orangeButton()->setTitleForState(QStringLiteral("查看商品图文详情"),
                                                                 ui::ControlStateNormal);
        _watchDetailButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _watchDetailButtonView;
}

// The rows stack with no gaps from the view's top: the four captioned rows start at 0, 20, 40 and
// 60, and the notes span 80 to 160. The 160-wide button starts 12 below the notes, at y = 172,
// centred horizontally.
void BillDetailOrderRuleContentView::updateConstraints() {
    if (!_didSetupConstraints) {
        ui::View* previous = nullptr;
        for (ui::View* row :
             {static_cast<ui::View*>(effectView()), static_cast<ui::View*>(takenTimeView()),
              static_cast<ui::View*>(takenPlaceView()), static_cast<ui::View*>(appointmentInfoView()),
              static_cast<ui::View*>(usageView())}) {
            // usageView() returns the same pointer that is already in the list, so only the notes
            // row gets height 80 and every other row gets 20.
            const double height = row == usageView() ? kUsageHeight : kRowHeight;
            ui::makeConstraints(row, [this, previous, height](ui::ConstraintMaker& make) {
                // previous is null only on the first pass, which ties the first row to the view's
                // own top.
                if (previous) {
                    make.top.equalTo(previous->bottom());
                } else {
                    make.top.equalTo(this);
                }
                make.leading.equalTo(this);
                make.trailing.equalTo(this);
                make.height.equalTo(height);
            });
            previous = row;
        }
        ui::makeConstraints(watchDetailButtonView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(usageView()->bottom()).offset(kButtonTopSpacing);
            make.centerX.equalTo(this);
            make.width.equalTo(kButtonWidth);
        });
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
