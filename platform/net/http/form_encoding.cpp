/*
 * Flattens a QVariantMap into form-encoded text. Each value is walked recursively, bracketed key
 * names are built along the way, and the percent-encoded pairs are joined with "&".
 */
#include "platform/net/http/form_encoding.h"

#include "platform/foundation/values.h"

#include <QUrl>

namespace net {

namespace {

// Key "a" with value {"b": [1, 2]} gives "a%5Bb%5D%5B%5D=1&a%5Bb%5D%5B%5D=2", since the brackets
// are percent-encoded as well. An empty list or map adds no pair at all.
void appendPairs(QByteArrayList& pairs, const QString& key, const QVariant& value) {
    if (foundation::isMap(value)) {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            appendPairs(pairs, key + QLatin1Char('[') + it.key() + QLatin1Char(']'), it.value());
        }
    } else if (foundation::isList(value)) {
        for (const QVariant& element : value.toList()) {
            appendPairs(pairs, key + QStringLiteral("[]"), element);
        }
    } else if (foundation::isNull(value)) {
        pairs.append(QUrl::toPercentEncoding(key));
    } else {
        pairs.append(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(foundation::textOf(value)));
    }
}

} // namespace

QByteArray formEncoded(const QVariantMap& fields) {
    QByteArrayList pairs;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        appendPairs(pairs, it.key(), it.value());
    }
    return pairs.join('&');
}

} // namespace net
