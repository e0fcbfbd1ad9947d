/*
 * Builds the orders' filter bar and its buttons. Each button view sets its own title colours and
 * repaints its background from its selection in layoutSubviews. The bar wires every button's tap
 * to a handler that calls selectButtonView, which leaves exactly one button selected and asks all
 * five to lay out again. The buttons are created lazily by their accessors, so the constructor,
 * buttonViews and updateConstraints all reach the same five instances, and the layout is built
 * once, on the first updateConstraints pass.
 */
#include "orders/bill_filter_view.h"

#include "orders/orders_style.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/core/constraint_maker.h"

namespace {

// Used both as the gap between neighbouring buttons and as the margin that distributeViews keeps
// at the bar's two ends.
constexpr double kSpacing = 1;

} // namespace

BillFilterButtonView::BillFilterButtonView(const QRectF& frame)
    : OrderButtonView(frame) {
    billFilterButton()->titleLabel()->setFont(OrdersStyle::font(OrdersStyle::kFilterTitleFontSize));
    billFilterButton()->setTitleColorForState(OrdersStyle::white(), ui::ControlStateNormal);
    billFilterButton()->setTitleColorForState(OrdersStyle::orange(), ui::ControlStateSelected);
    // Registered in the button's constructor, so this action is attached before the bar adds its
    // own handler to the same button.
    billFilterButton()->addActionForControlEvents([this] { handleSelectState(); },
                                                  ui::ControlEventTouchUpInside);
}

void BillFilterButtonView::handleSelectState() {
    // Only the selection changes here; the background follows in layoutSubviews, hence the layout
    // request.
    billFilterButton()->setSelected(!billFilterButton()->isSelected());
    setNeedsLayout();
}

void BillFilterButtonView::layoutSubviews() {
    OrderButtonView::layoutSubviews();
    // The background is worked out again on every layout pass from isSelected, so a change of
    // selection shows only after setNeedsLayout. A selected button gets a white fill behind its
    // orange title, and the others stay clear on the orange bar.
    billFilterButton()->setBackgroundColor(billFilterButton()->isSelected() ? OrdersStyle::white()
                                                                            : OrdersStyle::clear());
}

BillFilterView::BillFilterView(const QRectF& frame)
    : ui::View(frame) {
    setBackgroundColor(OrdersStyle::orange());
    // Pairs each button with its handler as a member-function pointer, so one loop can both add
    // and wire all five; the accessors create the buttons on their first call here.
    const std::pair<BillFilterButtonView*, void (BillFilterView::*)()> buttons[] = {
        {wholeButtonView(), &BillFilterView::handleWholeButtonView},
        {unFetchedButtonView(), &BillFilterView::handleUnFetchedButtonView},
        {alreadyFetchedButtonView(), &BillFilterView::handleAlreadyFetchedButtonView},
        {alreadyConsumedButtonView(), &BillFilterView::handleAlreadyConsumedButtonView},
        {unConsumedButtonView(), &BillFilterView::handleUnConsumedButtonView},
    };
    for (const auto& [view, handler] : buttons) {
        addSubview(view);
        // The handler is captured by value, since the loop's structured binding ends with each
        // iteration.
        view->billFilterButton()->addActionForControlEvents([this, handler] { (this->*handler)(); },
                                                            ui::ControlEventTouchUpInside);
    }
    // Set directly rather than through selectButtonView, so no layout is requested here; the first
    // layout pass paints this button white.
    wholeButtonView()->billFilterButton()->setSelected(true);
}

BillFilterButtonView* BillFilterView::wholeButtonView() {
    // Created on first use and then reused; the other four accessors work the same way.
    if (!_wholeButtonView) {
        _wholeButtonView = OrderButtonView::makeTitled<BillFilterButtonView>(QStringLiteral("全部"));
    }
    return _wholeButtonView;
}

BillFilterButtonView* BillFilterView::unFetchedButtonView() {
    if (!_unFetchedButtonView) {
        _unFetchedButtonView = OrderButtonView::makeTitled<BillFilterButtonView>(QStringLiteral("未领取"));
    }
    return _unFetchedButtonView;
}

BillFilterButtonView* BillFilterView::alreadyFetchedButtonView() {
    if (!_alreadyFetchedButtonView) {
        _alreadyFetchedButtonView =
            OrderButtonView::makeTitled<BillFilterButtonView>(QStringLiteral("已领取"));
    }
    return _alreadyFetchedButtonView;
}

BillFilterButtonView* BillFilterView::alreadyConsumedButtonView() {
    if (!_alreadyConsumedButtonView) {
        _alreadyConsumedButtonView =
            OrderButtonView::makeTitled<BillFilterButtonView>(QStringLiteral("已消费"));
    }
    return _alreadyConsumedButtonView;
}

BillFilterButtonView* BillFilterView::unConsumedButtonView() {
    if (!_unConsumedButtonView) {
        _unConsumedButtonView = OrderButtonView::makeTitled<BillFilterButtonView>(QStringLiteral("未消费"));
    }
    return _unConsumedButtonView;
}

QList<BillFilterButtonView*> BillFilterView::buttonViews() {
    // This order is the left-to-right order handed to distributeViews, and the set that
    // selectButtonView walks.
    return {wholeButtonView(), unFetchedButtonView(), alreadyFetchedButtonView(), alreadyConsumedButtonView(),
            unConsumedButtonView()};
}

void BillFilterView::handleWholeButtonView() {
    selectButtonView(wholeButtonView());
}

void BillFilterView::handleUnFetchedButtonView() {
    selectButtonView(unFetchedButtonView());
}

void BillFilterView::handleAlreadyFetchedButtonView() {
    selectButtonView(alreadyFetchedButtonView());
}

void BillFilterView::handleAlreadyConsumedButtonView() {
    selectButtonView(alreadyConsumedButtonView());
}

void BillFilterView::handleUnConsumedButtonView() {
    selectButtonView(unConsumedButtonView());
}

void BillFilterView::selectButtonView(BillFilterButtonView* chosen) {
    const QList<BillFilterButtonView*> views = buttonViews();
    // All selections are set before any layout is requested, so each repaint sees the final state.
    // Choosing "未领取" leaves only that button selected, and it stays selected even if it was
    // already on.
    for (BillFilterButtonView* view : views) {
        view->billFilterButton()->setSelected(view == chosen);
    }
    for (BillFilterButtonView* view : views) {
        view->setNeedsLayout();
    }
}

void BillFilterView::updateConstraints() {
    if (!_didSetupConstraints) {
        // Only the first button is pinned to the bar's vertical centre; distributeViews lines the
        // others up on that same centre.
        ui::makeConstraints(wholeButtonView(),
                            [this](ui::ConstraintMaker& make) { make.centerY.equalTo(this); });
        // distributeViews takes plain views, so the button list is copied into a QList of
        // ui::View.
        QList<ui::View*> views;
        for (BillFilterButtonView* view : buttonViews()) {
            views.append(view);
        }
        ui::distributeViews(views, ui::Axis::Horizontal, kSpacing, kSpacing, true,
                            ui::LayoutAttribute::CenterY);
        // Set once the constraints exist, so later passes go straight to the base call and never
        // add them twice.
        _didSetupConstraints = true;
    }
    ui::View::updateConstraints();
}
