#pragma once

#include <QVariant>

class APIModel;

// The wallet balance in the user-info store, which the Me tab shows. The login writes it; the
// wallet's reply and a successful payment write it too, in the same form (yuan as text), so that the
// tab shows what the wallet holds rather than the balance of the last sign-in.
namespace StoredBalance {

// The wallet reply's `balance` (cents) becomes the stored balance when it is there and is an amount;
// a reply without one leaves the stored balance as it was.
void storeWalletBalance(APIModel& store, const QVariant& cents);
// Takes a paid price (yuan) off the stored balance. The balance stays as it is when either is not
// an amount, or when it does not cover the price: it was stale then, and only the next wallet
// reply or sign-in knows the true one.
void deductPayment(APIModel& store, const QVariant& price);

} // namespace StoredBalance
