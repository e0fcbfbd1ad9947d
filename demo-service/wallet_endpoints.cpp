/*
 * Serves the signed-in account's wallet. getMyWallet returns profile fields with the balance and
 * gold. getWalletDetail returns one page of the account's records, taken from Wallets::records,
 * which already orders them newest first. Both refuse through authorise before reading any account
 * data.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

// Page size: page n covers records 20n to 20n + 19.
constexpr int kRecordsPerPage = 20;

// The account's profile and amounts; the balance in cents, as the login reply gives it.
Reply getMyWallet(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    return success({
        {QStringLiteral("user_info"), QJsonObject{{QStringLiteral("name"), account->name},
                                                  {QStringLiteral("level"), account->level},
                                                  {QStringLiteral("phone"), account->phone}}},
        {QStringLiteral("wallet_info"), QJsonObject{{QStringLiteral("balance"), account->balanceCents},
                                                    {QStringLiteral("gold"), account->gold}}},
    });
}

// One page of the account's payments, newest first; pages count from "0". The list's key is
// spelled as the app reads it.
Reply getWalletDetail(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    // A non-numeric page_id reads as 0, and a negative one is raised to 0.
    const int page = std::max(0, request.fields.value(QStringLiteral("page_id")).toInt());
    const QList<WalletRecord> records = state.wallets.records(account->id);
    QJsonArray shown;
    // The start is computed in qsizetype, so a large page number does not overflow int. Page 2
    // starts at index 40, and a page past the end gives an empty list.
    for (qsizetype index = qsizetype(page) * kRecordsPerPage;
         index < records.size() && shown.size() < kRecordsPerPage; ++index) {
        const WalletRecord& record = records.at(index);
        shown.append(QJsonObject{{QStringLiteral("pay_type"), record.payType},
                                 {QStringLiteral("order_price"), record.amountCents},
                                 {QStringLiteral("created_at"), record.createdAt},
                                 {QStringLiteral("orderid"), record.orderId}});
    }
    return success({{QStringLiteral("wallet_datail"), shown}});
}

} // namespace

void addWalletEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/wallet/getMyWallet")), withState(state, getMyWallet));
    router.post(api(QStringLiteral("/wallet/getWalletDetail")), withState(state, getWalletDetail));
}

} // namespace demo
