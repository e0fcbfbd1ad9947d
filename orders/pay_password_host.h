#pragma once

#include "orders/pay_password_view.h"
#include "platform/ui/core/view.h"

#include <QPointer>
#include <QVariantMap>
#include <functional>

// The payment-password pad as a screen hosts it: shown over the screen's root view and pinned to
// its edges, the reported digits kept while the pad is up, and "确定" (or Return in the digits)
// handing on the six digits the pad shows, with the signed-in user's info, also before their report
// has come. The digits go when the pad goes.
class PayPasswordHost : public PayPasswordViewDelegate {
public:
    using Pay = std::function<void(const QString& password, const QVariantMap& userInfo)>;

    static constexpr auto kFirstPasswordHint = "您输入的支付密码将做为默认支付密码";
    static constexpr auto kLoginHint = "请先登录";

    explicit PayPasswordHost(Pay pay);
    ~PayPasswordHost() override;
    PayPasswordHost(const PayPasswordHost&) = delete;
    PayPasswordHost& operator=(const PayPasswordHost&) = delete;

    // The pad, made on first access; nullptr once removed until the next showing.
    [[nodiscard]] PayPasswordView* payPasswordView();
    [[nodiscard]] PayPasswordView* shownPayPasswordView() const { return _payPasswordView; }
    [[nodiscard]] const QString& payPassword() const { return _payPassword; }

    // Shows the pad over `root` unless it is up; without a payment password yet (`isSetPay`
    // false) the description says the digits become it.
    void addPayPasswordViewToSuperviewWithSetPay(bool isSetPay, ui::View* root);
    void removePayPasswordViewFromSuperview();
    // For the screen's updateViewConstraints: pins the pad while it is up.
    void installConstraints();

    void payPassword(const QString& password) override;
    void payPasswordViewCancelButtonClicked() override;
    void payPasswordViewOkButtonClicked() override;

private:
    Pay _pay;
    QPointer<PayPasswordView> _payPasswordView;
    QPointer<ui::View> _root;
    ui::Constraints _payPasswordViewConstraints;
    bool _constraintsInstalled = false;
    QString _payPassword;
};
