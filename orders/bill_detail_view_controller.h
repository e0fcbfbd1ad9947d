/*
 * Declares the order detail screen and its lazily built sections. The order id, product id and
 * status must be set before the view loads, since viewDidLoad reads them once to shape the page
 * and build the request. The two constraint lists and their flags record which layout branch has
 * been installed.
 */
#pragma once

#include "orders/pay_password_host.h"
#include "platform/ui/core/strong_view.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantMap>

namespace ui {
class ScrollView;
}
class BillDetailBarView;
class BillDetailHeaderView;
class BillDetailOrderTakenContentView;
class BillDetailOrderView;
class OrangeButtonView;

// "查看订单详情": one order's product, number, times and, by its status, either "付款" (unpaid) or
// the pickup code with the button that shows it as a QR code. The caller sets the order id,
// product id and status before pushing it. A successful payment posts "UPDATE_WHOLE_BILL_LIST"
// and closes the screen; a failed one leaves "付款" ready for another try.
class BillDetailViewController : public ui::ViewController {
    Q_OBJECT

public:
    // Posted once a payment succeeds, just before the screen is popped.
    static constexpr auto kUpdateWholeBillListNotification = "UPDATE_WHOLE_BILL_LIST";
    // The one status that adds the pay button.
    static constexpr qint64 kUnpaidStatus = 50001;
    // Any status at or below this value detaches the pickup-code section.
    static constexpr qint64 kLastStatusWithoutPickupCode = 50005;
    static constexpr auto kLoadingText = "正在加载订单详情…";
    static constexpr auto kLoadFailedText = "订单详情加载失败";

    BillDetailViewController();
    ~BillDetailViewController() override;

    [[nodiscard]] const QString& orderId() const { return _orderId; }
    void setOrderId(const QString& orderId) { _orderId = orderId; }
    [[nodiscard]] const QString& productId() const { return _productId; }
    void setProductId(const QString& productId) { _productId = productId; }
    [[nodiscard]] qint64 orderStatus() const { return _orderStatus; }
    void setOrderStatus(qint64 status) { _orderStatus = status; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] BillDetailHeaderView* billDetailHeaderView();
    [[nodiscard]] BillDetailBarView* orderDetailBarView();
    [[nodiscard]] BillDetailOrderView* orderDetailView();
    [[nodiscard]] BillDetailBarView* orderTakenBarView();
    [[nodiscard]] BillDetailOrderTakenContentView* orderTakenContentView();
    [[nodiscard]] OrangeButtonView* payButtonView();
    [[nodiscard]] PayPasswordHost& payPasswordHost() { return _payPasswordHost; }
    [[nodiscard]] const QVariantMap& orderInfo() const { return _orderInfo; }

    void handleCaptchaDetailWithInfoDict(const QVariant& reply);
    void updateBillDetailHeaderViewWithProductInfo(const QVariantMap& productInfo);
    void updateBillDetailOrderViewWithOrderInfo(const QVariantMap& orderInfo);
    void updateBillOrderTakenContentViewWithCapInfo(const QVariant& capInfo);
    void removeOrderTakenViewFromSuperview();
    void handleGetCaptchaButton();
    void handlePayButton();
    void handlePayOrderWithInfoDict(const QVariant& reply);

private:
    void payOrder(const QString& password, const QVariantMap& userInfo);
    [[nodiscard]] bool showsOrderTaken() const;
    [[nodiscard]] ui::Constraints makeConstraintsWithOrderTaken();
    [[nodiscard]] ui::Constraints makeConstraintsWithoutOrderTaken();

    QString _orderId;
    QString _productId;
    // At the default of 0 the page shows neither the pay button nor the pickup section, since 0 ≤
    // 50005 and 0 is not unpaid.
    qint64 _orderStatus = 0;
    // QPointer only observes its view and becomes null if that view is deleted.
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<BillDetailHeaderView> _billDetailHeaderView;
    QPointer<BillDetailBarView> _orderDetailBarView;
    QPointer<BillDetailOrderView> _orderDetailView;
    // These three views may never join the view tree or may be taken out of it: the pickup pair by
    // status, the pay button unless the order is unpaid.
    ui::StrongView<BillDetailBarView> _orderTakenBarView;
    ui::StrongView<BillDetailOrderTakenContentView> _orderTakenContentView;
    ui::StrongView<OrangeButtonView> _payButtonView;
    QVariantMap _orderInfo;
    QVariantMap _productInfo;
    // Constraints made for the layout with the pickup section; _installedWithOrderTaken stops them
    // being made twice.
    ui::Constraints _constraintsWithOrderTakenAndOrderRule;
    // Constraints made for the layout without the pickup section; the matching flag stops a second
    // install.
    ui::Constraints _constraintsWithoutOrderTakenAndOrderRule;
    bool _installedWithOrderTaken = false;
    bool _installedWithoutOrderTaken = false;
    // Built in the constructor with the callback to payOrder.
    PayPasswordHost _payPasswordHost;
    APIModel _apiModel;
    // Guards the one-time header, bar and order-row constraints in updateViewConstraints.
    bool _didSetupConstraints = false;
};
