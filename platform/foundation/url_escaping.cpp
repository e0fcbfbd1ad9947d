/*
 * Three URL helpers working on UTF-8 bytes: a legacy escaper with its own set of kept characters,
 * a strict path-segment escaper built on QUrl, and a decoder that refuses malformed escapes or
 * invalid UTF-8 instead of passing them through.
 */
#include "platform/foundation/url_escaping.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QUrl>

namespace foundation {

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool staysAsIs(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    static constexpr QLatin1StringView kKept("-_.!~*'();/?:@&=+$,");
    return kKept.contains(QLatin1Char(c));
}

} // namespace

QString legacyEscapedUrl(const QString& text, ExistingEscapes existing) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const QByteArray bytes = text.toUtf8();
    QByteArray escaped;
    escaped.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        // Two bytes must follow the '%': for "%4" at the end, i + 2 equals the size, so that '%'
        // is escaped as "%25".
        const bool keptEscape = existing == ExistingEscapes::Keep && c == '%' && i + 2 < bytes.size() &&
                                isHexDigit(bytes.at(i + 1)) && isHexDigit(bytes.at(i + 2));
        if (staysAsIs(c) || keptEscape) {
            escaped.append(c);
        } else {
            const auto byte = static_cast<unsigned char>(c);
            // High nibble, then low nibble: a space, byte 0x20, becomes "%20".
            escaped.append('%').append(kHex[byte >> 4]).append(kHex[byte & 0x0F]);
        }
    }
    return QString::fromLatin1(escaped);
}

QString escapedPathSegment(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QString> removingPercentEncoding(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Every '%' must begin two hex digits; otherwise the whole text is refused rather than partly
    // decoded.
    for (qsizetype i = bytes.indexOf('%'); i >= 0; i = bytes.indexOf('%', i + 1)) {
        if (i + 2 >= bytes.size() || !isHexDigit(bytes.at(i + 1)) || !isHexDigit(bytes.at(i + 2))) {
            return std::nullopt;
        }
    }
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(QByteArray::fromPercentEncoding(bytes));
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return decoded;
}

} // namespace foundation
