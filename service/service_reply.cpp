#include "service/service_reply.h"

#include "platform/foundation/values.h"

namespace ServiceReply {

bool isSuccess(const QVariantMap& reply) {
    return foundation::integerValue(reply.value(QStringLiteral("status"))) == kSuccessStatus;
}

QString message(const QVariantMap& reply) {
    return foundation::textOf(reply.value(QStringLiteral("msg")));
}

bool reportFailure(const QVariantMap& reply, const std::function<void(const QString&)>& onFailure) {
    if (isSuccess(reply)) {
        return false;
    }
    if (onFailure) {
        onFailure(message(reply));
    }
    return true;
}

QVariant storableValue(const QVariantMap& reply, const char* key) {
    const QVariant value = reply.value(QLatin1String(key));
    return foundation::isNull(value) ? QVariant(QString()) : value;
}

} // namespace ServiceReply
