/*
 * Reads the service's reply envelope. A reply succeeds only when its "status" equals
 * kSuccessStatus. Every failure gets a text to show, taken from "msg" or, when that is empty,
 * chosen by the "unreachable" flag that failureReply sets. storable makes received values fit a
 * property list by turning each null into the empty text, recursing through maps and lists.
 */
#include "service/service_reply.h"

#include "platform/foundation/values.h"

namespace ServiceReply {

namespace {

constexpr auto kErrorKey = "error";
constexpr auto kUnreachableKey = "unreachable";

} // namespace

bool isSuccess(const QVariantMap& reply) {
    return foundation::integerValue(reply.value(QStringLiteral("status"))) == kSuccessStatus;
}

bool isRefusal(const QVariantMap& reply) {
    return reply.contains(QStringLiteral("status")) && !isSuccess(reply);
}

QString message(const QVariantMap& reply) {
    const QString text = foundation::textOf(reply.value(QStringLiteral("msg")));
    // A success keeps its "msg" even when it is empty. Only a failure with no text falls back to a
    // fixed message: the unreachable one when the "unreachable" flag is set, otherwise the
    // unavailable one.
    if (!text.isEmpty() || isSuccess(reply)) {
        return text;
    }
    return QString::fromUtf8(foundation::boolValue(reply.value(QLatin1String(kUnreachableKey)))
                                 ? kUnreachableMessage
                                 : kUnavailableMessage);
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

// A property list cannot hold a null anywhere, so nulls become empty texts at every depth.
QVariant storable(const QVariant& value) {
    if (foundation::isNull(value)) {
        return QString();
    }
    if (foundation::isMap(value)) {
        QVariantMap map = value.toMap();
        for (QVariant& entry : map) {
            entry = storable(entry);
        }
        return map;
    }
    if (foundation::isList(value)) {
        QVariantList list = value.toList();
        for (QVariant& entry : list) {
            entry = storable(entry);
        }
        return list;
    }
    return value;
}

QVariant storableValue(const QVariantMap& reply, const char* key) {
    return storable(reply.value(QLatin1String(key)));
}

QVariantMap failureReply(const QString& description, bool unreachable) {
    // No "status" key is set, so isRefusal answers false for this reply, and message chooses its
    // fallback text from the "unreachable" entry.
    return {{QLatin1String(kErrorKey), description}, {QLatin1String(kUnreachableKey), unreachable}};
}

} // namespace ServiceReply
