/*
 * Builds the state every endpoint shares and carries out checks that many endpoints repeat.
 * authorise takes a request from its access_token through the token store to the account and then
 * the required fields, filling the refusal at the first failure. awaitReviewsOf and
 * referencedUploads read orders, reviews and accounts for the review and upload stores. withState
 * binds the state by reference into router handlers, so the state has to outlive the router that
 * calls them.
 */
#include "demo-service/service_state.h"

#include "demo-service/endpoints.h"
#include "demo-service/envelope.h"

#include <QDateTime>
#include <QTimer>

namespace demo {

// The stores given the clock are built after it, as clock is declared first among the members.
ServiceState::ServiceState(ServiceConfig config, QString origin)
    : tokens(clock, config.tokenLifetimeSeconds, config.sessionLifetimeSeconds)
    , sms(clock)
    , orders(QDateTime::currentMSecsSinceEpoch())
    , wrongPasswords(clock, kWrongPasswordsAllowed, kWrongPasswordWindowSeconds)
    , wrongPaymentPasswords(clock, kWrongPasswordsAllowed, kWrongPasswordWindowSeconds)
    , phoneLookups(clock)
    , _config(std::move(config))
    , _origin(std::move(origin)) {}

QString ServiceState::bucketUrl() const {
    return _origin + _config.storagePath + QLatin1Char('/') + _config.bucket;
}

Account* ServiceState::authorise(const Request& request, Reply* refusal, const QStringList& requiredFields) {
    const QString token = request.fields.value(QStringLiteral("access_token"));
    if (token.isEmpty()) {
        *refusal = failure(Status::InvalidToken, QStringLiteral("请先登录"));
        return nullptr;
    }
    qint64 userId = 0;
    if (const TokenStore::Check check = tokens.check(token, &userId); check != TokenStore::Check::Valid) {
        *refusal = tokenRefusal(check);
        return nullptr;
    }
    // A token can be valid for a user that accounts no longer holds; that case gets the same
    // refusal as an unknown token.
    Account* account = accounts.byId(userId);
    if (account == nullptr) {
        *refusal = tokenRefusal(TokenStore::Check::Unknown);
        return nullptr;
    }
    // Required fields are checked only after the token, so a request without a login is told to
    // log in before it is told what it lacks.
    if (const QString missing = request.fields.firstMissing(requiredFields); !missing.isEmpty()) {
        *refusal = missingField(missing);
        return nullptr;
    }
    return account;
}

void ServiceState::refuseAsBusy(const Respond& respond) {
    // The timer is tied to workers as its context object, so the delayed refusal is not sent if
    // workers is destroyed before the delay ends.
    QTimer::singleShot(kBusyReplyDelayMs, &workers, [respond] { respond(busy()); });
}

Reply ServiceState::tokenRefusal(TokenStore::Check check) {
    if (check == TokenStore::Check::Expired) {
        return failure(Status::ExpiredToken, QStringLiteral("登录已过期，请重新登录"));
    }
    return failure(Status::InvalidToken, QStringLiteral("登录信息无效，请重新登录"));
}

void ServiceState::awaitReviewsOf(const QJsonObject& order, qint64 now) {
    const qint64 userId = order.value(QStringLiteral("userid")).toInteger();
    for (const QJsonValue& line : order.value(QStringLiteral("detail")).toArray()) {
        const QString productId = idText(line.toObject().value(QStringLiteral("product_id")));
        reviews.awaitReview(fixtures.findById(QStringLiteral("products"), QStringLiteral("products"),
                                              QStringLiteral("product_id"), productId),
                            userId, now);
    }
}

QSet<QString> ServiceState::referencedUploads() const {
    QSet<QString> paths;
    for (const QString& path : accounts.avatarPaths()) {
        paths.insert(UploadStore::canonicalPath(path));
    }
    const QString bucket = bucketUrl();
    for (const QString& url : reviews.photoUrls()) {
        // Review photos outside this service's bucket are left out. For the rest the bucket URL is
        // cut off, so bucketUrl() + "/a.png" gives "/a.png", the path form the upload store uses.
        if (url.startsWith(bucket)) {
            paths.insert(UploadStore::canonicalPath(url.mid(bucket.size())));
        }
    }
    return paths;
}

} // namespace demo

namespace demo {

Handler withState(ServiceState& state, StateHandler handler) {
    return [&state, handler](const Request& request) { return handler(state, request); };
}

DeferredHandler withState(ServiceState& state, DeferredStateHandler handler) {
    return [&state, handler](const Request& request, const Respond& respond) {
        handler(state, request, respond);
    };
}

QString api(const QString& path) {
    return QLatin1String(Router::kApiBase) + path;
}

} // namespace demo
