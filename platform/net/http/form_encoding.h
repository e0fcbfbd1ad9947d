#pragma once

#include <QByteArray>
#include <QVariantMap>

namespace net {

// Request fields as "application/x-www-form-urlencoded" UTF-8 text, keys in sorted order.
// Every key and value is percent-encoded (so "+", "&", "=" and "%" arrive as sent); numbers go
// as their decimal text, bools as 1 or 0, a list as one "key[]" field per element, a nested map
// as "key[sub]" fields, and a null as the bare key.
[[nodiscard]] QByteArray formEncoded(const QVariantMap& fields);

} // namespace net
