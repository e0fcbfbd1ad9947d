#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace foundation {

// JSON decoded into QVariant (maps, lists, texts, qlonglong or double numbers, bools, null).
// A top-level value that is neither an object nor an array ("abc", 42, null) is accepted. In a text or
// a key, a byte that is not UTF-8 and the escape of a lone UTF-16 surrogate read as U+FFFD.
struct JsonResult {
    std::optional<QVariant> value;
    // Why decoding failed; empty on success.
    QString errorDescription;
};

[[nodiscard]] JsonResult decodeJson(const QByteArray& bytes);

} // namespace foundation
