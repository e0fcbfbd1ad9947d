/*
 * Sends one review list's request through its own API model: the access token from the stored user
 * info is added to the fields, the chosen endpoint member is called, and then the fields are set.
 * Each send takes a new serial, so only the newest request's reply reaches its handler.
 */
#include "reviews/review_list_request.h"

#include "platform/foundation/values.h"

std::shared_ptr<ReviewListRequest> ReviewListRequest::create(Endpoint endpoint) {
    return std::shared_ptr<ReviewListRequest>(new ReviewListRequest(endpoint));
}

ReviewListRequest::ReviewListRequest(Endpoint endpoint)
    : _endpoint(endpoint) {}

void ReviewListRequest::send(QVariantMap fields, Handler handler) {
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    fields.insert(QStringLiteral("access_token"),
                  foundation::textOf(info.value(QStringLiteral("accessToken"))));
    (_apiModel.*_endpoint)();
    _apiModel.setParameters(fields);
    const quint64 serial = ++_serial;
    _isFetching = true;
    _apiModel.startFetchingFromServerWithHandler(
        [weak = weak_from_this(), serial, handler = std::move(handler)](const QVariant& reply) {
            const auto self = weak.lock();
            // An older reply, or one that arrives after this object is gone, is dropped without
            // clearing _isFetching; a newer send is still pending and clears it when its reply
            // arrives.
            if (!self || serial != self->_serial) {
                return;
            }
            self->_isFetching = false;
            handler(foundation::mapValue(reply));
        });
}
