#pragma once

#include <QString>
#include <optional>

namespace foundation {

enum class ExistingEscapes {
    // The platform's legacy rule: a "%" is always escaped, so "%20" becomes "%2520".
    EscapeAgain,
    // A "%" followed by two hex digits is taken as an escape already made and kept.
    Keep,
};

// The platform's legacy URL escaping in UTF-8: letters, digits, the marks - _ . ! ~ * ' ( ) and
// the reserved characters ; / ? : @ & = + $ , stay as they are; everything else (space, quotes,
// angle brackets, "#", "%", non-ASCII letters as their UTF-8 bytes, ...) becomes %XX in upper case.
[[nodiscard]] QString legacyEscapedUrl(const QString& text,
                                       ExistingEscapes existing = ExistingEscapes::EscapeAgain);

// `text` percent-encoded as one URL path segment: only unreserved characters stay, so "/", "?",
// "#" and "%" can never change the path or add a query.
[[nodiscard]] QString escapedPathSegment(const QString& text);

// The text with its %XX escapes turned back into the UTF-8 bytes they stand for, as the platform
// removes percent-encoding; nothing when a "%" does not begin two hex digits or the bytes are no
// valid UTF-8.
[[nodiscard]] std::optional<QString> removingPercentEncoding(const QString& text);

} // namespace foundation
