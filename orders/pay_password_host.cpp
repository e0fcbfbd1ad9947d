/*
 * Hosts the payment-password pad for one screen. payPasswordView makes the pad on demand.
 * addPayPasswordViewToSuperviewWithSetPay puts it over a root view and prepares edge constraints,
 * which installConstraints adds during the screen's constraint pass.
 * removePayPasswordViewFromSuperview undoes all of this and drops the pad. As the pad's delegate,
 * the host receives the reported digits and both taps; on OK it checks the shown digits and the
 * login, removes the pad, then calls the stored pay callback.
 */
#include "orders/pay_password_host.h"

#include "platform/foundation/values.h"
#include "platform/ui/core/constraint_maker.h"
#include "service/user_info_store.h"

PayPasswordHost::PayPasswordHost(Pay pay)
    : _pay(std::move(pay)) {}

PayPasswordHost::~PayPasswordHost() {
    // Takes down a pad still on screen, together with its constraints and the kept digits.
    removePayPasswordViewFromSuperview();
}

PayPasswordView* PayPasswordHost::payPasswordView() {
    if (!_payPasswordView) {
        _payPasswordView = new PayPasswordView();
        _payPasswordView->setTranslatesAutoresizingMaskIntoConstraints(false);
        _payPasswordView->setPayPasswordDelegate(this);
    }
    return _payPasswordView;
}

void PayPasswordHost::addPayPasswordViewToSuperviewWithSetPay(bool isSetPay, ui::View* root) {
    // This call also creates the pad if needed; if the pad is already up, it returns without
    // resetting the description or the constraints.
    if (payPasswordView()->superview() != nullptr) {
        return;
    }
    // Only the first-password case writes the description; in the other case it is left as it is.
    if (!isSetPay) {
        _payPasswordView->setDescriptionLabelText(QString::fromUtf8(kFirstPasswordHint));
    }
    _root = root;
    root->addSubview(_payPasswordView);
    // The constraints are only prepared here; with the flag false, installConstraints adds them
    // once during the screen's constraint pass, and the two calls below ask for that pass now.
    _payPasswordViewConstraints = ui::prepareConstraints(
        _payPasswordView, [root](ui::ConstraintMaker& make) { make.edges.equalTo(root); });
    _constraintsInstalled = false;
    root->setNeedsUpdateConstraints();
    root->updateConstraintsIfNeeded();
}

void PayPasswordHost::installConstraints() {
    // Each check prevents a bad add: no root, a removed or unshown pad, or constraints that were
    // already added.
    if (_root && _payPasswordView && _payPasswordView->superview() != nullptr && !_constraintsInstalled) {
        _root->addConstraints(_payPasswordViewConstraints);
        _constraintsInstalled = true;
    }
}

void PayPasswordHost::removePayPasswordViewFromSuperview() {
    // The kept digits are cleared even when no pad is up.
    _payPassword.clear();
    if (!_payPasswordView || _payPasswordView->superview() == nullptr) {
        return;
    }
    // The entry is emptied and gives up the keyboard before the pad leaves the view tree.
    InputSecurityView* entry = _payPasswordView->inputSecurityView();
    entry->clear();
    entry->inputTextField()->resignFirstResponder();
    // Constraints are removed from the root only if installConstraints added them; prepared but
    // uninstalled ones are simply dropped.
    if (_root && _constraintsInstalled) {
        _root->removeConstraints(_payPasswordViewConstraints);
    }
    _payPasswordViewConstraints.clear();
    _constraintsInstalled = false;
    _payPasswordView->removeFromSuperview();
    // Later: the pad may be removed from inside its own button's tap.
    _payPasswordView->deleteLater();
    // Once this is null, the next payPasswordView call builds a fresh pad.
    _payPasswordView = nullptr;
}

void PayPasswordHost::payPassword(const QString& password) {
    _payPassword = password;
}

void PayPasswordHost::payPasswordViewCancelButtonClicked() {
    removePayPasswordViewFromSuperview();
}

// The six digits the pad shows pay, whether or not their report has come yet: the pad goes with
// the payment and takes its digits along, so one entry pays once.
void PayPasswordHost::payPasswordViewOkButtonClicked() {
    if (!_payPasswordView) {
        return;
    }
    const QString shown = _payPasswordView->inputSecurityView()->inputTextField()->text();
    // Any length other than kPasswordLength keeps the pad up and resets the description to the
    // title prompt.
    if (shown.size() != InputSecurityView::kPasswordLength) {
        _payPasswordView->setDescriptionLabelText(QString::fromUtf8(PayPasswordView::kTitle));
        return;
    }
    // When no user info is stored, an empty map is used, and it then fails the token check.
    const QVariantMap userInfo = UserInfoStore::load().value_or(QVariantMap{});
    if (foundation::textOf(userInfo.value(QStringLiteral("accessToken"))).isEmpty()) {
        _payPasswordView->setDescriptionLabelText(QString::fromUtf8(kLoginHint));
        return;
    }
    // The digits are already copied into shown, and the pad goes before _pay runs, so a second tap
    // or Return cannot pay again.
    removePayPasswordViewFromSuperview();
    _pay(shown, userInfo);
}
