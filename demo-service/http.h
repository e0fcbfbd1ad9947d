#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace demo {

// Form or query fields of one request; a repeated key keeps every value in order.
class Fields {
public:
    static Fields fromUrlEncoded(const QByteArray& encoded);
    void merge(const Fields& other);

    [[nodiscard]] QString value(const QString& key) const;
    [[nodiscard]] QStringList values(const QString& key) const { return _values.value(key); }
    [[nodiscard]] bool contains(const QString& key) const { return _values.contains(key); }
    // The first of the keys that is missing or empty, or an empty text when all are given.
    [[nodiscard]] QString firstMissing(const QStringList& keys) const;

private:
    QHash<QString, QStringList> _values;
};

struct Request {
    QString method;
    QString path;
    // The part of the path after a prefix route, e.g. the id of "/product/getProductDetail/<id>".
    QString pathTail;
    Fields fields;
    QByteArray contentType;
    QByteArray body;
    QString remoteAddress;
    // The connection the request came on, numbered from 1 in the order they were first seen.
    quint64 connection = 0;
};

struct Reply {
    int httpStatus = 200;
    QByteArray contentType;
    QByteArray body;
    // Headers beside Content-Type and Content-Length.
    QList<std::pair<QByteArray, QByteArray>> headers;
    // The envelope's "status" for the log line; 0 when the reply is not an envelope.
    int serviceStatus = 0;
};

[[nodiscard]] Reply jsonReply(const QJsonObject& object, int httpStatus = 200);
[[nodiscard]] Reply htmlReply(const QString& html, int httpStatus = 200);

} // namespace demo
