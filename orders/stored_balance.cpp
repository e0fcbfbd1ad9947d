/*
 * Keeps the balance entry of the user-info store in step with wallet replies and payments. Each
 * write passes saveUserInfoWithInfoDict a dictionary that holds only that key.
 */
#include "orders/stored_balance.h"

#include "service/api_model.h"
#include "service/user_info_store.h"
#include "widgets/money_text.h"

namespace StoredBalance {

namespace {
constexpr auto kBalanceKey = "balance";
} // namespace

void storeWalletBalance(APIModel& store, const QVariant& cents) {
    if (MoneyText::isAmountInCents(cents)) {
        store.saveUserInfoWithInfoDict({{QLatin1String(kBalanceKey), UserInfoStore::balanceOfCents(cents)}});
    }
}

void deductPayment(APIModel& store, const QVariant& price) {
    const std::optional<QVariantMap> info = store.loadUserInfo();
    if (!info) {
        return;
    }
    const std::optional<qlonglong> balance = MoneyText::yuanAsCents(info->value(QLatin1String(kBalanceKey)));
    const std::optional<qlonglong> paid = MoneyText::yuanAsCents(price);
    // The check works in whole cents, so the subtraction is exact. A balance of "12.50" and a
    // price of "3.20" give 1250 − 320 = 930 cents, and balanceOfCents stores that back.
    if (!balance || !paid || *paid > *balance) {
        return;
    }
    store.saveUserInfoWithInfoDict(
        {{QLatin1String(kBalanceKey), UserInfoStore::balanceOfCents(*balance - *paid)}});
}

} // namespace StoredBalance
