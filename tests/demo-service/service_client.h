#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>

// A plain HTTP client for the service's contract tests; every call waits for the reply.
class ServiceClient {
public:
    struct Response {
        int httpStatus = 0;
        QByteArray contentType;
        QByteArray body;
        QList<std::pair<QByteArray, QByteArray>> headers;

        [[nodiscard]] QJsonObject json() const;
        // The value of a reply header, by its name in any case; empty when it is missing.
        [[nodiscard]] QByteArray header(const QByteArray& name) const;
        [[nodiscard]] int status() const { return json().value(QStringLiteral("status")).toInt(); }
        [[nodiscard]] QString msg() const { return json().value(QStringLiteral("msg")).toString(); }
    };
    struct FilePart {
        QString name;
        QByteArray data;
        QString fileName;
    };

    explicit ServiceClient(QString origin);

    // Form fields in order; a key may repeat, as list fields ("key[]") do.
    using FieldList = QList<std::pair<QString, QString>>;

    Response post(const QString& path, const QMap<QString, QString>& fields);
    Response postFields(const QString& path, const FieldList& fields);
    // Sends without waiting; the caller waits for the reply's finished signal and reads it with read().
    class QNetworkReply* startPost(const QString& path, const QMap<QString, QString>& fields);
    static Response read(class QNetworkReply* reply);
    Response get(const QString& pathAndQuery);
    Response postMultipart(const QString& path, const QList<FilePart>& parts);
    // A body of any type, as it is.
    Response postRaw(const QString& path, const QByteArray& contentType, const QByteArray& body);
    // Full URLs, e.g. an avatar URL from a reply.
    Response getUrl(const QString& url);

private:
    static Response wait(class QNetworkReply* reply);
    class QNetworkReply* startPost(const QString& path, const QByteArray& body);
    static QByteArray formBody(const FieldList& fields);

    QString _origin;
    QNetworkAccessManager _network;
};

// POSTs to "/custom/v1" + path.
inline ServiceClient::Response api(ServiceClient& client, const QString& path,
                                   const QMap<QString, QString>& fields) {
    return client.post(QStringLiteral("/custom/v1") + path, fields);
}
