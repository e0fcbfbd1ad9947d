/*
 * Builds the service's JSON replies: a flat object with "status" and "msg" beside the payload's
 * keys, whose reply also carries the status code apart from the JSON.
 */
#include "demo-service/envelope.h"

namespace demo {

namespace {

Reply envelope(Status status, const QString& message, QJsonObject payload, int httpStatus) {
    // Inserted after the payload's keys, so these two replace any payload keys of the same name.
    payload.insert(QStringLiteral("status"), static_cast<int>(status));
    payload.insert(QStringLiteral("msg"), message);
    Reply reply = jsonReply(payload, httpStatus);
    reply.serviceStatus = static_cast<int>(status);
    return reply;
}

} // namespace

Reply success(QJsonObject payload) {
    return envelope(Status::Success, QString::fromUtf8(kSuccessMessage), std::move(payload), 200);
}

Reply failure(Status status, const QString& message, int httpStatus) {
    return envelope(status, message, {}, httpStatus);
}

Reply missingField(const QString& key) {
    return failure(Status::MissingField, QStringLiteral("缺少参数：%1").arg(key));
}

Reply busy() {
    return failure(Status::Busy, QStringLiteral("服务繁忙，请稍后再试"));
}

} // namespace demo
