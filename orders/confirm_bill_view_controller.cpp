/*
 * Runs the confirm-order page for a snatched product. It shows the product's name, prices and
 * amount to pay from _triggerInfoDict, collects the receiver in four text rows, and pays from the
 * stored balance. A pay tap first runs the refusal checks and the field validation. The first
 * valid tap creates the order with APICreateTriggerOrder. The reply fills _payInfoDict and
 * _isSetPay, locks the receiver rows, and opens the pay-password pad through _payPasswordHost,
 * whose callback payOrder sends APIPayOrder. On a successful payment the stored balance is reduced
 * by the order's price, a prompt is shown and the page pops. Both requests pass through
 * startRequest and requestFinished, which switch the button and the progress overlay. Views are
 * created lazily by their getters, added in loadView and constrained once in
 * updateViewConstraints.
 */
#include "orders/confirm_bill_view_controller.h"

#include "orders/cargo_receiver_editor_normal_cell_view.h"
#include "orders/confirm_bill_views.h"
#include "orders/order_page.h"
#include "orders/orders_style.h"
#include "orders/stored_balance.h"
#include "platform/foundation/values.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/label.h"
#include "platform/ui/controls/progress_overlay.h"
#include "platform/ui/controls/responder.h"
#include "platform/ui/controls/tap_gesture_recognizer.h"
#include "platform/ui/core/constraint_maker.h"
#include "platform/ui/core/navigation_controller.h"
#include "platform/ui/core/screen.h"
#include "platform/ui/core/while_view_loaded.h"
#include "platform/ui/lists/scroll_view.h"
#include "service/service_reply.h"
#include "widgets/gray_bg_text_field.h"
#include "widgets/money_text.h"
#include "widgets/prompt_alert.h"

namespace {

constexpr auto kWrongCountMessage = "订单数量有误";
constexpr double kFirstRowTop = 8;
constexpr double kRowGap = 1;
constexpr double kReceiverRowHeight = 40;
constexpr double kSectionGap = 20;
constexpr double kPayButtonInset = 8;
constexpr double kPayButtonHeight = 30;

} // namespace

// The pad hands back the entered password and the user info, and the host forwards both to
// payOrder.
ConfirmBillViewController::ConfirmBillViewController()
    : _payPasswordHost(
          [this](const QString& password, const QVariantMap& userInfo) { payOrder(password, userInfo); }) {}

ConfirmBillViewController::~ConfirmBillViewController() = default;

void ConfirmBillViewController::loadView() {
    auto* root = new ui::View(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(OrdersStyle::confirmBackground());
    root->addSubview(scrollView());
    scrollView()->addSubview(contentView());
    // Each getter creates its view on first call, so this loop builds every row and the pay button
    // before they are constrained.
    for (ui::View* row : std::initializer_list<ui::View*>{
             nameCellView(), addressCellView(), phoneCellView(), postCellView(), snatchCellView(),
             snatchInfoCellView(), snatchPayInfoCellView(), payButton()}) {
        contentView()->addSubview(row);
    }
    setView(root);
}

void ConfirmBillViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("确认下单"));
    navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(QString()));
    // A finished tap anywhere on the content view ends editing in it, so the keyboard of whichever
    // receiver field is active goes away.
    auto* recognizer = new ui::TapGestureRecognizer([this](ui::TapGestureRecognizer* tap) {
        if (tap->state() == ui::GestureRecognizerState::Ended) {
            ui::Responder::endEditingIn(contentView());
        }
    });
    recognizer->addToView(contentView());
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    // The product rows are filled only here, from whatever _triggerInfoDict holds when the view
    // loads.
    updateTriggerInfo();
}

void ConfirmBillViewController::updateTriggerInfo() {
    snatchCellView()->snatchLabel()->setText(
        foundation::textOf(_triggerInfoDict.value(QStringLiteral("name"))));
    snatchInfoCellView()->goodsPriceLabel()->setText(
        MoneyText::yuanWithUnit(_triggerInfoDict.value(QStringLiteral("old_price"))));
    snatchInfoCellView()->snatchPriceLabel()->setText(
        MoneyText::yuanWithUnit(_triggerInfoDict.value(QStringLiteral("price"))));
    snatchInfoCellView()->payWayLabel()->setText(QStringLiteral("到店领取"));
    // No amount to pay shows that "余额支付" would refuse.
    snatchPayInfoCellView()->needPayLabel()->setText(
        MoneyText::amountToPayWithUnit(_triggerInfoDict.value(QStringLiteral("price"))));
}

bool ConfirmBillViewController::validatePayInfoWithNameAddressPhonePostWithErrorString(const QString& name,
                                                                                       const QString& address,
                                                                                       const QString& phone,
                                                                                       const QString& post,
                                                                                       QString* errorString) {
    // Fields are checked in the order name, address, phone, postcode, and the first empty one
    // gives the message. For example, with both name and phone empty the message asks for the
    // name. Only emptiness is tested, and errorString is written only on failure.
    const std::pair<const QString&, const char*> checks[] = {{name, "请输入收货人姓名"},
                                                             {address, "请输入收货地址"},
                                                             {phone, "请输入手机号码"},
                                                             {post, "请输入邮编"}};
    for (const auto& [text, message] : checks) {
        if (text.isEmpty()) {
            *errorString = QString::fromUtf8(message);
            return false;
        }
    }
    return true;
}

// One order per snatch: once created, later taps go straight to the pad for the same order.
void ConfirmBillViewController::handlePayButton() {
    // Either refusal stops the tap before the receiver fields are read or any request is sent.
    if (OrderPage::refusesToPay(_triggerInfoDict) || refusesCount()) {
        return;
    }
    QString errorString;
    if (!validatePayInfoWithNameAddressPhonePostWithErrorString(
            nameCellView()->textField()->text(), addressCellView()->textField()->text(),
            phoneCellView()->textField()->text(), postCellView()->textField()->text(), &errorString)) {
        showPromptAlert(errorString);
        return;
    }
    // A non-empty _payInfoDict means an order already exists and its fields are locked, so no
    // second order is created.
    if (!_payInfoDict.isEmpty()) {
        showPayPasswordViewForOrder();
        return;
    }
    // With no stored user info the map is empty and the token reads as empty, so the user gets the
    // login hint instead of a request.
    const QVariantMap userInfo = _apiModel.loadUserInfo().value_or(QVariantMap{});
    if (foundation::textOf(userInfo.value(QStringLiteral("accessToken"))).isEmpty()) {
        showPromptAlert(QString::fromUtf8(PayPasswordHost::kLoginHint));
        return;
    }
    _apiModel.APICreateTriggerOrder();
    // The product id and the count go back exactly as they came in _triggerInfoDict. The receiver
    // comes from the four text fields as typed.
    _apiModel.setParameters({
        {QStringLiteral("access_token"), userInfo.value(QStringLiteral("accessToken"))},
        {QStringLiteral("product_id"), _triggerInfoDict.value(QStringLiteral("product_id"))},
        {QStringLiteral("count"), _triggerInfoDict.value(QStringLiteral("count"))},
        {QStringLiteral("name"), nameCellView()->textField()->text()},
        {QStringLiteral("phone"), phoneCellView()->textField()->text()},
        {QStringLiteral("address"), addressCellView()->textField()->text()},
        {QStringLiteral("post"), postCellView()->textField()->text()},
    });
    startRequest(&ConfirmBillViewController::handleReceivedInfoFromServerWithInfoDict);
}

// The count goes back to the service as handed over, in its own form; one whose value is not a
// whole number of pieces would order a fraction or a negative number of goods. A null or missing
// count is left to the service.
bool ConfirmBillViewController::refusesCount() const {
    const QVariant count = _triggerInfoDict.value(QStringLiteral("count"));
    // A null or missing count passes here and is sent as it is. Any other count must pass
    // MoneyText::isPositiveCount, or the alert is shown and the tap refused.
    if (foundation::isNull(count) || MoneyText::isPositiveCount(count)) {
        return false;
    }
    showPromptAlert(QString::fromUtf8(kWrongCountMessage));
    return true;
}

void ConfirmBillViewController::handleReceivedInfoFromServerWithInfoDict(const QVariant& reply) {
    // The button and overlay are reset before the reply is checked, so a failed reply also leaves
    // the button usable again.
    requestFinished();
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // From here the stored order info is what handlePayButton checks to skip creating another
    // order, and what payOrder reads the order id and price from.
    _payInfoDict = foundation::mapValue(info.value(QStringLiteral("order_info")));
    _isSetPay = foundation::boolValue(info.value(QStringLiteral("is_setpay")));
    // The order carries the receiver as sent; later taps pay that order and send no receiver.
    for (CargoReceiverEditorNormalCellView* row :
         {nameCellView(), addressCellView(), phoneCellView(), postCellView()}) {
        row->lockTextField();
    }
    showPayPasswordViewForOrder();
}

void ConfirmBillViewController::showPayPasswordViewForOrder() {
    // The pad opens only for an order that OrderPage::refusesToPay accepts; otherwise the tap ends
    // with the order still stored.
    if (!OrderPage::refusesToPay(_payInfoDict)) {
        _payPasswordHost.addPayPasswordViewToSuperviewWithSetPay(_isSetPay, view());
    }
}

void ConfirmBillViewController::payOrder(const QString& password, const QVariantMap& userInfo) {
    _apiModel.APIPayOrder();
    // The order is identified by its "orderid" entry, and the whole order info and the entered
    // password go along with it.
    _apiModel.setParameters(OrderPage::payOrderParameters(
        userInfo, _payInfoDict.value(QStringLiteral("orderid")), _payInfoDict, password));
    startRequest(&ConfirmBillViewController::handlePayOrderWithInfoDict);
}

void ConfirmBillViewController::handlePayOrderWithInfoDict(const QVariant& reply) {
    requestFinished();
    const QVariantMap info = foundation::mapValue(reply);
    if (!ServiceReply::isSuccess(info)) {
        showPromptAlert(ServiceReply::message(info));
        return;
    }
    // The local balance drops by the order's price only after the service reports success. Then
    // the prompt shows and the page pops.
    StoredBalance::deductPayment(_apiModel, _payInfoDict.value(QStringLiteral("price")));
    showPromptAlert(QStringLiteral("支付成功！"));
    // The page pops only if it sits in a navigation controller; otherwise it stays after the
    // prompt.
    if (ui::NavigationController* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

// The pay button stays disabled while a request runs, so one tap sends one request.
void ConfirmBillViewController::startRequest(
    void (ConfirmBillViewController::*handle)(const QVariant& reply)) {
    payButton()->setEnabled(false);
    ui::ProgressOverlay::showOnView(view(), true);
    // The reply handler is wrapped by ui::whileViewLoaded, which holds this controller strongly,
    // and is then called with the reply.
    _apiModel.startFetchingFromServerWithHandler(ui::whileViewLoaded(this, ui::Hold::Strongly, handle));
}

void ConfirmBillViewController::requestFinished() {
    ui::ProgressOverlay::hideAllForView(view(), true);
    payButton()->setEnabled(true);
}

void ConfirmBillViewController::updateViewConstraints() {
    if (!_didSetupConstraints) {
        ui::makeConstraints(scrollView(), [this](ui::ConstraintMaker& make) { make.edges.equalTo(view()); });
        OrderPage::pinContentToScrollView(contentView(), scrollView());
        // The first receiver row has no row above it, so it hangs kFirstRowTop below the content
        // top. Each next row is kRowGap below the previous one and kReceiverRowHeight tall. The
        // tops are therefore 8, 49, 90 and 131.
        ui::View* above = nullptr;
        for (CargoReceiverEditorNormalCellView* row :
             {nameCellView(), addressCellView(), phoneCellView(), postCellView()}) {
            ui::makeConstraints(row, [this, above](ui::ConstraintMaker& make) {
                if (above) {
                    make.top.equalTo(above->bottom()).offset(kRowGap);
                } else {
                    make.top.equalTo(contentView()).offset(kFirstRowTop);
                }
                make.leading.equalTo(contentView());
                make.trailing.equalTo(contentView());
                make.height.equalTo(kReceiverRowHeight);
            });
            above = row;
        }
        // The product rows set no height, so their own content decides it. A kSectionGap separates
        // them from the postcode row.
        const std::pair<ui::View*, double> products[] = {{snatchCellView(), kSectionGap},
                                                         {snatchInfoCellView(), kRowGap},
                                                         {snatchPayInfoCellView(), kRowGap}};
        for (const auto& [row, gap] : products) {
            // gap is copied into its own capture because C++17 lambdas cannot capture structured
            // bindings.
            ui::makeConstraints(row, [this, above, gap = gap](ui::ConstraintMaker& make) {
                make.top.equalTo(above->bottom()).offset(gap);
                make.leading.equalTo(contentView());
                make.trailing.equalTo(contentView());
            });
            above = row;
        }
        ui::makeConstraints(payButton(), [this](ui::ConstraintMaker& make) {
            make.top.equalTo(snatchPayInfoCellView()->bottom()).offset(kSectionGap);
            make.leading.equalTo(contentView()).offset(kPayButtonInset);
            make.trailing.equalTo(contentView()).offset(-kPayButtonInset);
            make.height.equalTo(kPayButtonHeight);
            // Pinning the button's bottom to the content view fixes the content height, so the
            // scrollable area ends kSectionGap below the button.
            make.bottom.equalTo(contentView()).offset(-kSectionGap);
        });
        _didSetupConstraints = true;
    }
    // This is called on every pass, outside the once-only block.
    _payPasswordHost.installConstraints();
    ui::ViewController::updateViewConstraints();
}

ui::ScrollView* ConfirmBillViewController::scrollView() {
    if (!_scrollView) {
        _scrollView = OrderPage::makeScrollView();
    }
    return _scrollView;
}

ui::View* ConfirmBillViewController::contentView() {
    if (!_contentView) {
        _contentView = OrderPage::makeContentView(OrdersStyle::confirmBackground());
    }
    return _contentView;
}

// Every receiver row is built the same way; only its title differs, and the row is positioned by
// constraints.
CargoReceiverEditorNormalCellView* ConfirmBillViewController::makeReceiverRow(const QString& title) {
    auto* row = new CargoReceiverEditorNormalCellView();
    row->textLabel()->setText(title);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    return row;
}

CargoReceiverEditorNormalCellView* ConfirmBillViewController::nameCellView() {
    if (!_nameCellView) {
        _nameCellView = makeReceiverRow(QStringLiteral("收货人姓名："));
    }
    return _nameCellView;
}

CargoReceiverEditorNormalCellView* ConfirmBillViewController::addressCellView() {
    if (!_addressCellView) {
        _addressCellView = makeReceiverRow(QStringLiteral("收货地址："));
    }
    return _addressCellView;
}

CargoReceiverEditorNormalCellView* ConfirmBillViewController::phoneCellView() {
    if (!_phoneCellView) {
        _phoneCellView = makeReceiverRow(QStringLiteral("手机号码："));
    }
    return _phoneCellView;
}

CargoReceiverEditorNormalCellView* ConfirmBillViewController::postCellView() {
    if (!_postCellView) {
        _postCellView = makeReceiverRow(QStringLiteral("邮编："));
    }
    return _postCellView;
}

ConfirmBillSnatchCellView* ConfirmBillViewController::snatchCellView() {
    if (!_snatchCellView) {
        _snatchCellView = new ConfirmBillSnatchCellView();
        _snatchCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _snatchCellView;
}

ConfirmBillSnatchInfoCellView* ConfirmBillViewController::snatchInfoCellView() {
    if (!_snatchInfoCellView) {
        _snatchInfoCellView = new ConfirmBillSnatchInfoCellView();
        _snatchInfoCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _snatchInfoCellView;
}

ConfirmBillSnatchPayInfoCellView* ConfirmBillViewController::snatchPayInfoCellView() {
    if (!_snatchPayInfoCellView) {
        _snatchPayInfoCellView = new ConfirmBillSnatchPayInfoCellView();
        _snatchPayInfoCellView->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _snatchPayInfoCellView;
}

ui::Button* ConfirmBillViewController::payButton() {
    if (!_payButton) {
        _payButton = new ui::Button();
        // The button's tap goes to handlePayButton. startRequest and requestFinished switch it off
        // and on around each request.
        _payButton->setTitleForState(QStringLiteral("余额支付"), ui::ControlStateNormal);
        _payButton->setTitleColorForState(OrdersStyle::white(), ui::ControlStateNormal);
        _payButton->setBackgroundImageForState(ui::imageNamed(QStringLiteral("PayButtonBG")),
                                               ui::ControlStateNormal);
        _payButton->addActionForControlEvents([this] { handlePayButton(); }, ui::ControlEventTouchUpInside);
        _payButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    }
    return _payButton;
}
