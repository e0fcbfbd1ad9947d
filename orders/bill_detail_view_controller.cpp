/*
 * Drives one order's detail screen. loadView builds a scroll view holding the product header, the
 * order rows and the pickup-code section, and viewDidLoad trims that tree by the order status
 * before asking the service for the order detail. The reply fills the views through the update
 * methods. updateViewConstraints picks a layout from whether the pickup-code section is still
 * attached, so the trimming in viewDidLoad decides which bottom chain the content view gets.
 * Paying runs from the pay button through the pay-password host to payOrder and then
 * handlePayOrderWithInfoDict. Every view is built lazily by its getter, so whichever getter runs
 * first creates that view.
 */
#include "orders/bill_detail_view_controller.h"

#include "orders/bill_detail_views.h"
#include "orders/order_page.h"
#include "orders/orders_format.h"
#include "orders/orders_style.h"
#include "orders/stored_balance.h"
#include "platform/foundation/notification_center.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/image_loading.h"
#include "platform/ui/lists/scroll_view.h"
#include "service/service_reply.h"
#include "widgets/delete_line_label.h"
#include "widgets/money_text.h"
#include "widgets/orange_button_view.h"
#include "widgets/prompt_alert.h"
#include "widgets/qr_code_generator_view_controller.h"
#include "widgets/screen_layout.h"

namespace {

// Vertical gap between each section and the one stacked above it.
constexpr double kGap = 1;
// Fixed height of the order block. It matches four rows at kRowHeight 40 in bill_detail_views.cpp:
// 4 × 40 = 160.
constexpr double kOrderRowsHeight = 160;
// Fixed height of the pickup-code section, whose bottom also closes the content view when the
// section is shown.
constexpr double kOrderTakenHeight = 130;
// Distance from the bottom of the order rows to the top of the pay button.
constexpr double kPayButtonSpacing = 30;
constexpr double kPayButtonWidth = 160;
constexpr double kPayButtonHeight = 30;
// Space left between the last visible element and the bottom of the content view.
constexpr double kContentBottomSpacing = 8;

} // namespace

// The host gets a callback that passes the entered password and user info to payOrder. That makes
// payOrder the only path from the password pad to the pay request.
BillDetailViewController::BillDetailViewController()
    : _payPasswordHost(
          [this](const QString& password, const QVariantMap& userInfo) { payOrder(password, userInfo); }) {}

BillDetailViewController::~BillDetailViewController() = default;

// Every section is attached here, including the pickup-code pair. viewDidLoad may take that pair
// out again, and it alone adds the pay button.
void BillDetailViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::pageBackground());
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    contentView()->addSubview(billDetailHeaderView());
    contentView()->addSubview(orderDetailBarView());
    contentView()->addSubview(orderDetailView());
    contentView()->addSubview(orderTakenBarView());
    contentView()->addSubview(orderTakenContentView());
    setView(root);
}

// The order status has to be set before the view loads, because the status checks here run only
// once.
void BillDetailViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("查看订单详情"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setAutomaticallyAdjustsScrollViewInsets(false);
    // Only the unpaid status gets the "付款" button.
    if (_orderStatus == kUnpaidStatus) {
        contentView()->addSubview(payButtonView());
    }
    // Statuses up to and including 50005 carry no pickup code, so that section is detached. An
    // unpaid order (50001) therefore shows the pay button but no pickup section. The default
    // status of 0 also falls here.
    if (_orderStatus <= kLastStatusWithoutPickupCode) {
        removeOrderTakenViewFromSuperview();
    }
    // This placeholder stays until a reply replaces it with the product name or the failure text.
    billDetailHeaderView()->contentLabel()->setText(QString::fromUtf8(kLoadingText));

    const std::optional<QVariantMap> userInfo = _apiModel.loadUserInfo();
    // With no stored user info, no request is sent and the loading text stays on screen.
    if (!userInfo) {
        return;
    }
    // The endpoint is chosen first and its parameters set after that, the same order payOrder
    // uses.
    _apiModel.APIGetCaptchaDetail();
    _apiModel.setParameters({{QStringLiteral("access_token"), userInfo->value(QStringLiteral("accessToken"))},
                             {QStringLiteral("order_id"), _orderId},
                             {QStringLiteral("product_id"), _productId}});
    // The overlay is hidden again by handleCaptchaDetailWithInfoDict, on failure as well as on
    // success.
    ui::ProgressOverlay::showOnView(view(), true);
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(
        this, ui::Hold::Strongly, &BillDetailViewController::handleCaptchaDetailWithInfoDict));
}

// The overlay is hidden before the reply is checked, so both outcomes clear it. A failed reply
// puts the failure text in the header and shows the server's message.
void BillDetailViewController::handleCaptchaDetailWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        billDetailHeaderView()->contentLabel()->setText(QString::fromUtf8(kLoadFailedText));
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    _orderInfo = foundation::mapValue(info.value(QStringLiteral("order_info")));
    // _productInfo must be stored before the order rows are filled, because the pickup-time row
    // reads post_time from it.
    _productInfo = foundation::mapValue(info.value(QStringLiteral("product_info")));
    updateBillDetailHeaderViewWithProductInfo(_productInfo);
    updateBillDetailOrderViewWithOrderInfo(_orderInfo);
    // cap_info may be null; the update method then leaves the pickup code empty.
    updateBillOrderTakenContentViewWithCapInfo(info.value(QStringLiteral("cap_info")));
}

void BillDetailViewController::updateBillDetailHeaderViewWithProductInfo(const QVariantMap& productInfo) {
    BillDetailHeaderView* header = billDetailHeaderView();
    ui::setImageWithURL(header->billDetailImageView(),
                        QUrl(foundation::textOf(productInfo.value(QStringLiteral("index_pic_url")))));
    header->contentLabel()->setText(foundation::textOf(productInfo.value(QStringLiteral("name"))));
    // Both prices go through MoneyText::yuanWithUnit, so formatting and the unit are decided
    // there.
    header->currentMoneyLabel()->setText(MoneyText::yuanWithUnit(productInfo.value(QStringLiteral("price"))));
    header->oldMoneyLabel()->setText(MoneyText::yuanWithUnit(productInfo.value(QStringLiteral("old_price"))));
}

void BillDetailViewController::updateBillDetailOrderViewWithOrderInfo(const QVariantMap& orderInfo) {
    BillDetailOrderView* rows = orderDetailView();
    rows->orderNumberView()->contentLabel()->setText(
        foundation::textOf(orderInfo.value(QStringLiteral("orderid"))).toUpper());
    rows->orderTimeView()->contentLabel()->setText(
        OrdersFormat::minuteOf(orderInfo.value(QStringLiteral("created_at"))));
    // The quantity row always shows 1, whatever the reply holds.
    rows->orderCapacityView()->contentLabel()->setText(QStringLiteral("1"));
    // The pickup time comes from the product's post_time, not from the order.
    rows->orderTakenView()->contentLabel()->setText(
        OrdersFormat::minuteOf(_productInfo.value(QStringLiteral("post_time"))));
}

void BillDetailViewController::updateBillOrderTakenContentViewWithCapInfo(const QVariant& capInfo) {
    // A null cap_info leaves the pickup code empty, and handleGetCaptchaButton then does nothing
    // when tapped.
    if (foundation::isNull(capInfo)) {
        return;
    }
    orderTakenContentView()->setPickupCode(
        foundation::textOf(foundation::mapValue(capInfo).value(QStringLiteral("captcha"))));
}

void BillDetailViewController::removeOrderTakenViewFromSuperview() {
    // Both views are detached only when both are attached, so the bar and its content leave
    // together.
    if (orderTakenBarView()->superview() != nullptr && orderTakenContentView()->superview() != nullptr) {
        orderTakenBarView()->removeFromSuperview();
        orderTakenContentView()->removeFromSuperview();
    }
}

void BillDetailViewController::handleGetCaptchaButton() {
    const QString code = orderTakenContentView()->pickupCode();
    ui::NavigationController* navigation = navigationController();
    // A tap with no pickup code yet, or outside a navigation stack, is ignored.
    if (code.isEmpty() || navigation == nullptr) {
        return;
    }
    auto screen = ui::ViewController::create<QRCodeGeneratorViewController>();
    screen->setQRCodeString(code);
    navigation->pushViewController(screen, true);
}

void BillDetailViewController::handlePayButton() {
    // OrderPage::refusesToPay decides whether the pad opens at all. The same check runs again in
    // payOrder.
    if (OrderPage::refusesToPay(_orderInfo)) {
        return;
    }
    _payPasswordHost.addPayPasswordViewToSuperviewWithSetPay(true, view());
}

void BillDetailViewController::payOrder(const QString& password, const QVariantMap& userInfo) {
    // The detail may have come in while the pad was up.
    if (OrderPage::refusesToPay(_orderInfo)) {
        return;
    }
    _apiModel.APIPayOrder();
    _apiModel.setParameters(OrderPage::payOrderParameters(userInfo, _orderId, _orderInfo, password));
    // The button stays disabled while the request is in flight. It is enabled again only on
    // failure; on success the screen is popped.
    payButtonView()->orangeButton()->setEnabled(false);
    ui::ProgressOverlay::showOnView(view(), true);
    // The handler hides the overlay on both outcomes.
    _apiModel.startFetchingFromServerWithHandler(
        ui::whileViewLoaded(this, ui::Hold::Strongly, &BillDetailViewController::handlePayOrderWithInfoDict));
}

void BillDetailViewController::handlePayOrderWithInfoDict(const QVariant& reply) {
    ui::ProgressOverlay::hideAllForView(view(), true);
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        // A failed payment re-enables "付款" so the user can try again.
        payButtonView()->orangeButton()->setEnabled(true);
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // The stored balance is reduced by the order's price, not the product's price.
    StoredBalance::deductPayment(_apiModel, _orderInfo.value(QStringLiteral("price")));
    showPromptAlert(QStringLiteral("支付成功！"));
    // Listeners of this name can refresh the bill list after a successful payment.
    foundation::NotificationCenter::defaultCenter().postNotificationName(
        QLatin1String(kUpdateWholeBillListNotification));
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

bool BillDetailViewController::showsOrderTaken() const {
    // This reads the member instead of calling orderTakenBarView(), so asking the question never
    // creates the section.
    return _orderTakenBarView && _orderTakenBarView->superview() != nullptr;
}

// The header, bar and order-row constraints go in once. Each status-dependent set goes in at most
// once, guarded by its own flag, while the password host's constraints are offered on every pass.
void BillDetailViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ScreenLayout::fillBelowTopLayoutGuide(this, scrollView());
        OrderPage::pinContentToScrollView(contentView(), scrollView());
        ui::makeConstraints(billDetailHeaderView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(contentView());
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
        });
        ui::makeConstraints(orderDetailBarView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(billDetailHeaderView()->bottom()).offset(kGap);
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
        });
        ui::makeConstraints(orderDetailView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(orderDetailBarView()->bottom()).offset(kGap);
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
            make.height.equalTo(kOrderRowsHeight);
        });
        _didSetupConstraints = true;
    }
    // For example, with status 50003 the pickup pair was detached in viewDidLoad. The first pass
    // then takes the else branch, and the content bottom follows the rows or the pay button.
    if (showsOrderTaken() && !_installedWithOrderTaken) {
        _constraintsWithOrderTakenAndOrderRule = makeConstraintsWithOrderTaken();
        _installedWithOrderTaken = true;
    } else if (!showsOrderTaken() && !_installedWithoutOrderTaken) {
        _constraintsWithoutOrderTakenAndOrderRule = makeConstraintsWithoutOrderTaken();
        _installedWithoutOrderTaken = true;
    }
    _payPasswordHost.installConstraints();
    ui::ViewController::updateViewConstraints();
}

// Chains bar and section below the order rows. The section's fixed 130 height and its bottom
// pinned to the content view give the content view its height. Both constraint lists are merged
// into one.
ui::Constraints BillDetailViewController::makeConstraintsWithOrderTaken() {
    ui::Constraints made = ui::makeConstraints(orderTakenBarView(), [this](ui::ConstraintMaker& make) {
        make.top.equalTo(orderDetailView()->bottom()).offset(kGap);
        make.leading.equalTo(contentView());
        make.trailing.equalTo(contentView());
    });
    const ui::Constraints block =
        ui::makeConstraints(orderTakenContentView(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(orderTakenBarView()->bottom()).offset(kGap);
            make.leading.equalTo(contentView());
            make.trailing.equalTo(contentView());
            make.height.equalTo(kOrderTakenHeight);
            // Without this bottom pin, nothing would fix the content view's lower edge in this
            // layout.
            make.bottom.equalTo(contentView());
        });
    made.insert(made.end(), block.begin(), block.end());
    return made;
}

// The pay button is used only if it was already created and attached; checking the member avoids
// creating it through the getter.
ui::Constraints BillDetailViewController::makeConstraintsWithoutOrderTaken() {
    if (_payButtonView && _payButtonView->superview() != nullptr) {
        ui::Constraints made = ui::makeConstraints(payButtonView(), [this](ui::ConstraintMaker& make) {
            make.centerX.equalTo(contentView());
            make.top.equalTo(orderDetailView()->bottom()).offset(kPayButtonSpacing);
            // The button is centred, 30 below the rows, at a fixed 160 × 30, and the content ends
            // 8 below it.
            make.size.equalTo(QSizeF(kPayButtonWidth, kPayButtonHeight));
        });
        const ui::Constraints bottom = ui::makeConstraints(contentView(), [this](ui::ConstraintMaker& make) {
            make.bottom.equalTo(payButtonView()->bottom()).offset(kContentBottomSpacing);
        });
        made.insert(made.end(), bottom.begin(), bottom.end());
        return made;
    }
    // With neither the pickup section nor the pay button, the content ends 8 below the order rows.
    return ui::makeConstraints(contentView(), [this](ui::ConstraintMaker& make) {
        make.bottom.equalTo(orderDetailView()->bottom()).offset(kContentBottomSpacing);
    });
}

ui::ScrollView* BillDetailViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = OrderPage::makeScrollView();
    }
    return _scrollView;
}

ui::View* BillDetailViewController::contentView() {
    if (!_contentView) {
        _contentView = OrderPage::makeContentView(OrdersStyle::pageBackground());
    }
    return _contentView;
}

BillDetailHeaderView* BillDetailViewController::billDetailHeaderView() {
    if (!_billDetailHeaderView) {
        _billDetailHeaderView = new BillDetailHeaderView();
        // Turning off autoresizing-mask translation lets the constraints set in
        // updateViewConstraints alone place the view.
        _billDetailHeaderView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _billDetailHeaderView;
}

BillDetailBarView* BillDetailViewController::orderDetailBarView() {
    if (!_orderDetailBarView) {
        _orderDetailBarView = new BillDetailBarView();
        _orderDetailBarView->barTitleLabel()->setText(QStringLiteral("所属订单详情"));
        _orderDetailBarView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _orderDetailBarView;
}

BillDetailOrderView* BillDetailViewController::orderDetailView() {
    if (!_orderDetailView) {
        _orderDetailView = new BillDetailOrderView();
        _orderDetailView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _orderDetailView;
}

BillDetailBarView* BillDetailViewController::orderTakenBarView() {
    if (!_orderTakenBarView) {
        _orderTakenBarView.reset(new BillDetailBarView());
        _orderTakenBarView->barTitleLabel()->setText(QStringLiteral("商品领取码"));
        _orderTakenBarView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _orderTakenBarView.get();
}

BillDetailOrderTakenContentView* BillDetailViewController::orderTakenContentView() {
    if (!_orderTakenContentView) {
        _orderTakenContentView.reset(new BillDetailOrderTakenContentView());
        _orderTakenContentView->setTranslatesAutoresizingMaskIntoConstraints(false);
        // A tap on "点击查看商品领取码" runs handleGetCaptchaButton, which needs a pickup code to be set.
        _orderTakenContentView->checkTokenCodeButtonView()->orangeButton()->addActionForControlEvents(
            [this] { handleGetCaptchaButton(); }, ui::ControlEventTouchUpInside);
    }
    return _orderTakenContentView.get();
}

OrangeButtonView* BillDetailViewController::payButtonView() {
    if (!_payButtonView) {
        _payButtonView.reset(new OrangeButtonView());
        _payButtonView->orangeButton()->setTitleForState(QStringLiteral("付款"), ui::ControlStateNormal);
        // A tap on "付款" runs handlePayButton.
        _payButtonView->orangeButton()->addActionForControlEvents([this] { handlePayButton(); },
                                                                  ui::ControlEventTouchUpInside);
        _payButtonView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _payButtonView.get();
}
