#pragma once

#include "orders/pay_password_host.h"
#include "platform/ui/core/view_controller.h"
#include "service/api_model.h"

#include <QPointer>
#include <QVariantMap>

namespace ui {
class Button;
class ScrollView;
} // namespace ui
class CargoReceiverEditorNormalCellView;
class ConfirmBillSnatchCellView;
class ConfirmBillSnatchInfoCellView;
class ConfirmBillSnatchPayInfoCellView;

// "确认下单": turns a won snatch into an order and pays it from the balance. The user types the
// receiver; "余额支付" creates the order once, shows the payment-password pad and pays with its
// digits. Once the order exists its receiver is shown locked, as sent. A successful payment closes
// the screen; a failed one leaves it open with the same order ready to pay again.
class ConfirmBillViewController : public ui::ViewController {
    Q_OBJECT

public:
    ConfirmBillViewController();
    ~ConfirmBillViewController() override;

    [[nodiscard]] const QVariantMap& triggerInfoDict() const { return _triggerInfoDict; }
    // The whole successful reply of the snatch, kept unchanged; set it before the view loads.
    void setTriggerInfoDict(const QVariantMap& triggerInfoDict) { _triggerInfoDict = triggerInfoDict; }

    void loadView() override;
    void viewDidLoad() override;
    void updateViewConstraints() override;

    [[nodiscard]] ui::ScrollView* scrollView();
    [[nodiscard]] ui::View* contentView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* nameCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* addressCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* phoneCellView();
    [[nodiscard]] CargoReceiverEditorNormalCellView* postCellView();
    [[nodiscard]] ConfirmBillSnatchCellView* snatchCellView();
    [[nodiscard]] ConfirmBillSnatchInfoCellView* snatchInfoCellView();
    [[nodiscard]] ConfirmBillSnatchPayInfoCellView* snatchPayInfoCellView();
    [[nodiscard]] ui::Button* payButton();
    [[nodiscard]] PayPasswordHost& payPasswordHost() { return _payPasswordHost; }
    // `order_info` of the order created for this snatch; empty until then.
    [[nodiscard]] const QVariantMap& payInfoDict() const { return _payInfoDict; }

    // True when none of the four texts is empty; otherwise the message of the first empty one.
    static bool validatePayInfoWithNameAddressPhonePostWithErrorString(const QString& name,
                                                                       const QString& address,
                                                                       const QString& phone,
                                                                       const QString& post,
                                                                       QString* errorString);
    void updateTriggerInfo();
    void handlePayButton();
    void handleReceivedInfoFromServerWithInfoDict(const QVariant& reply);
    void handlePayOrderWithInfoDict(const QVariant& reply);

private:
    [[nodiscard]] CargoReceiverEditorNormalCellView* makeReceiverRow(const QString& title);
    void startRequest(void (ConfirmBillViewController::*handle)(const QVariant& reply));
    // Says so in an alert and answers true for a handed-over count that cannot be ordered.
    [[nodiscard]] bool refusesCount() const;
    // The pad for the created order, unless its amount cannot be paid.
    void showPayPasswordViewForOrder();
    void payOrder(const QString& password, const QVariantMap& userInfo);
    void requestFinished();

    QVariantMap _triggerInfoDict;
    QPointer<ui::ScrollView> _scrollView;
    QPointer<ui::View> _contentView;
    QPointer<CargoReceiverEditorNormalCellView> _nameCellView;
    QPointer<CargoReceiverEditorNormalCellView> _addressCellView;
    QPointer<CargoReceiverEditorNormalCellView> _phoneCellView;
    QPointer<CargoReceiverEditorNormalCellView> _postCellView;
    QPointer<ConfirmBillSnatchCellView> _snatchCellView;
    QPointer<ConfirmBillSnatchInfoCellView> _snatchInfoCellView;
    QPointer<ConfirmBillSnatchPayInfoCellView> _snatchPayInfoCellView;
    QPointer<ui::Button> _payButton;
    PayPasswordHost _payPasswordHost;
    APIModel _apiModel;
    QVariantMap _payInfoDict;
    bool _isSetPay = false;
    bool _didSetupConstraints = false;
};
