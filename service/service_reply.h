#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// Reading the service's reply envelope: "status" 10000 is success, "msg" the text to show.
namespace ServiceReply {

inline constexpr qlonglong kSuccessStatus = 10000;
// The texts a failure without "msg" shows: the service could not be reached, or it answered
// with nothing usable (a refused status, a broken or undecodable reply).
inline constexpr auto kUnreachableMessage = "当前网络不可达，请检查网络连接";
inline constexpr auto kUnavailableMessage = "服务暂时不可用，请稍后重试";

[[nodiscard]] bool isSuccess(const QVariantMap& reply);
// True for a reply in which the service said no: a "status" other than success. A request that
// failed without a reply is not one.
[[nodiscard]] bool isRefusal(const QVariantMap& reply);
// The text to show for the reply: its "msg"; for a failure without one, the text that says
// whether the service could not be reached or is not answering properly.
[[nodiscard]] QString message(const QVariantMap& reply);
// For a reply that did not succeed, calls `onFailure` (when set) with its message and answers true.
bool reportFailure(const QVariantMap& reply, const std::function<void(const QString&)>& onFailure);
// The value as received, with the empty text for every null, also one inside an object or a list,
// so that it can be stored in a property list.
[[nodiscard]] QVariant storable(const QVariant& value);
// The reply's value for `key` made storable; the empty text for a missing value.
[[nodiscard]] QVariant storableValue(const QVariantMap& reply, const char* key);

// What a request hands its handler when it fails without a reply: { "error": description,
// "unreachable": whether the service could not be reached at all }.
[[nodiscard]] QVariantMap failureReply(const QString& description, bool unreachable);

} // namespace ServiceReply
