/*
 * Parses URL-encoded form and query text into Fields, and builds JSON and HTML replies.
 * fromUrlEncoded splits the text on '&' and '=', decodes each side and appends the value under its
 * key. value() reads the last value, so a repeated key overrides the earlier ones.
 */
#include "demo-service/http.h"

#include <QJsonDocument>

namespace demo {

namespace {

// Each pass only where it has work: a long field of plain text costs little.
QString decodeFormComponent(QByteArray component) {
    if (component.contains('+')) {
        component.replace('+', ' ');
    }
    if (component.contains('%')) {
        // Pluses become spaces before percent decoding, so an encoded "%2B" still comes out as a
        // plus.
        component = QByteArray::fromPercentEncoding(component);
    }
    return QString::fromUtf8(component);
}

} // namespace

Fields Fields::fromUrlEncoded(const QByteArray& encoded) {
    Fields fields;
    for (const QByteArray& pair : encoded.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype equals = pair.indexOf('=');
        // A pair without '=' is a key with an empty value; for example, "a&b=1" gives a="" and
        // b="1".
        const QByteArray key = equals < 0 ? pair : pair.left(equals);
        const QByteArray value = equals < 0 ? QByteArray() : pair.mid(equals + 1);
        fields._values[decodeFormComponent(key)].append(decodeFormComponent(value));
    }
    return fields;
}

void Fields::merge(const Fields& other) {
    for (auto it = other._values.cbegin(); it != other._values.cend(); ++it) {
        _values[it.key()].append(it.value());
    }
}

QString Fields::value(const QString& key) const {
    const QStringList all = _values.value(key);
    return all.isEmpty() ? QString() : all.last();
}

QString Fields::firstMissing(const QStringList& keys) const {
    for (const QString& key : keys) {
        // Empty counts as missing, so "name=" fails just like no name at all.
        if (value(key).isEmpty()) {
            return key;
        }
    }
    return {};
}

Reply jsonReply(const QJsonObject& object, int httpStatus) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.contentType = "application/json; charset=utf-8";
    reply.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return reply;
}

Reply htmlReply(const QString& html, int httpStatus) {
    Reply reply;
    reply.httpStatus = httpStatus;
    reply.contentType = "text/html; charset=utf-8";
    reply.body = html.toUtf8();
    return reply;
}

} // namespace demo
