#include "service/fetch_access_token.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/values.h"
#include "service/service_reply.h"

namespace {

QString storedText(const QVariantMap& info, const QString& key) {
    return foundation::textOf(info.value(key));
}

} // namespace

std::shared_ptr<FetchAccessToken> FetchAccessToken::create() {
    return std::shared_ptr<FetchAccessToken>(new FetchAccessToken());
}

void FetchAccessToken::startFetchingFromServer() {
    if (!foundation::isMainThread()) {
        // The refresh timer's thread hands its renewals over, so that the request count and
        // the request object are only ever touched on the main thread.
        foundation::dispatchMain([self = shared_from_this()] { self->startFetchingFromServer(); });
        return;
    }
    const std::optional<QVariantMap> info = _apiModel.loadUserInfo();
    if (!info) {
        return;
    }
    _apiModel.APIDLogin();
    send({{QStringLiteral("phone"), storedText(*info, QStringLiteral("phone"))},
          {QStringLiteral("access_token"), storedText(*info, QStringLiteral("accessToken"))}},
         [self = shared_from_this()](const QVariant& reply) { self->handleReceivedInfoDict(reply); });
}

void FetchAccessToken::startFetchingFromServerWithLoginAPI() {
    const QVariantMap info = _apiModel.loadUserInfo().value_or(QVariantMap{});
    const QString password = storedText(info, QStringLiteral("password"));
    if (password.isEmpty()) {
        // Signed out, or the password was kept only for an earlier run: a login cannot succeed.
        reportCannotRenew();
        return;
    }
    _apiModel.APILogin();
    send({{QStringLiteral("phone"), storedText(info, QStringLiteral("phone"))},
          {QStringLiteral("password"), password}},
         [self = shared_from_this()](const QVariant& reply) {
             self->handleReceivedInfoDict(reply);
             // Only the service's own no ends the session; a network failure may pass.
             if (ServiceReply::isRefusal(foundation::mapValue(reply))) {
                 self->reportCannotRenew();
             }
         });
}

void FetchAccessToken::send(const QVariantMap& fields, APIModel::Handler handler) {
    ++_requestTime;
    _apiModel.setParameters(fields);
    _apiModel.startFetchingFromServerWithHandler(std::move(handler));
}

void FetchAccessToken::reportCannotRenew() const {
    if (const std::shared_ptr<FetchAccessTokenDelegate> delegate = _delegate.lock()) {
        delegate->accessTokenCannotBeRenewed();
    }
}

void FetchAccessToken::handleReceivedInfoDict(const QVariant& reply) {
    const QVariantMap info = foundation::mapValue(reply);
    const std::shared_ptr<FetchAccessTokenDelegate> delegate = _delegate.lock();
    if (ServiceReply::isSuccess(info)) {
        // A success without a token leaves the stored one as it is.
        const QVariant token = info.value(QStringLiteral("access_token"));
        if (delegate && !foundation::isNull(token)) {
            delegate->didReceiveAccessToken(foundation::textOf(token));
        }
        return;
    }
    if (delegate) {
        const QVariant message = info.value(QStringLiteral("msg"));
        const QString description =
            foundation::isNull(message) ? QLatin1String(kUnknownError) : foundation::textOf(message);
        delegate->failedToReceiveAccessTokenWithError({QLatin1String(kErrorDomain), kErrorCode, description});
    }
    if (_requestTime == 1) {
        startFetchingFromServer();
    } else if (_requestTime == 2) {
        startFetchingFromServerWithLoginAPI();
    }
}
