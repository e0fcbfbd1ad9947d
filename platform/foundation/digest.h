#pragma once

#include <QByteArray>
#include <QString>

namespace foundation {

// MD5 of the bytes as 32 lower-case hex digits.
[[nodiscard]] QString md5Hex(const QByteArray& bytes);
// MD5 of the text's UTF-8 bytes as 32 lower-case hex digits.
[[nodiscard]] QString md5Hex(const QString& text);
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
[[nodiscard]] QString base64Encoded(const QByteArray& bytes);

} // namespace foundation
