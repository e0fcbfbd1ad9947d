/*
 * Registers three POST routes for the caller's delivery addresses. Each handler first asks
 * authorise for the account and returns its refusal unchanged when none comes back; add and modify
 * also pass the field names they need. Both writers then check field lengths, and add also checks
 * the per-user count, before touching the store, so a refused request changes nothing. The owner
 * is always the id of the account that authorise returned, never a user id taken from the request,
 * so a caller lists, adds and edits only their own addresses.
 */
#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"
#include "demo-service/service_state.h"

namespace demo {

namespace {

const QStringList kAddressFields{QStringLiteral("name"), QStringLiteral("phone"), QStringLiteral("address"),
                                 QStringLiteral("post")};

// A missing field gives an empty text. An id or is_default that does not parse as a number gives
// 0, so such an address is not the default. For add, the id read here is replaced by the store.
Addresses::Entry entryOf(const Request& request, qint64 userId) {
    const Fields& fields = request.fields;
    return {fields.value(QStringLiteral("id")).toLongLong(),
            userId,
            fields.value(QStringLiteral("name")),
            fields.value(QStringLiteral("phone")),
            fields.value(QStringLiteral("address")),
            fields.value(QStringLiteral("post")),
            fields.value(QStringLiteral("is_default")).toInt() != 0};
}

Reply getAddressList(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal);
    if (account == nullptr) {
        return refusal;
    }
    return success({{QStringLiteral("address_list"), state.addresses.ofUser(account->id)}});
}

Reply addAddress(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, kAddressFields);
    if (account == nullptr) {
        return refusal;
    }
    if (const QString tooLong = Addresses::overlongField(request.fields); !tooLong.isEmpty()) {
        return failure(Status::AddressFieldTooLong, tooLong);
    }
    // Counted before adding: a user with 20 addresses is refused the 21st. modify leaves the count
    // unchanged, so it has no such check.
    if (state.addresses.countOf(account->id) >= Addresses::kMaxPerUser) {
        return failure(Status::TooManyAddresses,
                       QStringLiteral("收货地址最多保存%1个，请修改已有地址").arg(Addresses::kMaxPerUser));
    }
    state.addresses.add(entryOf(request, account->id));
    return success();
}

Reply modifyAddress(ServiceState& state, const Request& request) {
    Reply refusal;
    Account* account = state.authorise(request, &refusal, QStringList{QStringLiteral("id")} + kAddressFields);
    if (account == nullptr) {
        return refusal;
    }
    if (const QString tooLong = Addresses::overlongField(request.fields); !tooLong.isEmpty()) {
        return failure(Status::AddressFieldTooLong, tooLong);
    }
    // The same refusal covers an id that does not exist and an id that belongs to another user, so
    // the reply does not tell them apart.
    if (!state.addresses.modify(entryOf(request, account->id))) {
        return failure(Status::UnknownId, QStringLiteral("收货地址不存在"));
    }
    return success();
}

} // namespace

void addAddressEndpoints(Router& router, ServiceState& state) {
    router.post(api(QStringLiteral("/user/getAddressList")), withState(state, getAddressList));
    router.post(api(QStringLiteral("/user/addAddress")), withState(state, addAddress));
    router.post(api(QStringLiteral("/user/modifyAddress")), withState(state, modifyAddress));
}

} // namespace demo
