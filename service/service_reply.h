#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// Reading the service's reply envelope: "status" 10000 is success, "msg" the text to show.
namespace ServiceReply {

inline constexpr qlonglong kSuccessStatus = 10000;

[[nodiscard]] bool isSuccess(const QVariantMap& reply);
// The reply's "msg" as text; empty when missing (a transport failure).
[[nodiscard]] QString message(const QVariantMap& reply);
// For a reply that did not succeed, calls `onFailure` (when set) with its "msg" and answers true.
bool reportFailure(const QVariantMap& reply, const std::function<void(const QString&)>& onFailure);
// The reply's value for `key` as received, or the empty text when it is missing or null.
[[nodiscard]] QVariant storableValue(const QVariantMap& reply, const char* key);

} // namespace ServiceReply
