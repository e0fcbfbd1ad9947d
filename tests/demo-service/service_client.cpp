/*
 * Wraps QNetworkAccessManager in blocking calls. Every request method builds a request on _origin
 * and hands the reply to wait(), which spins the event loop through a QSignalSpy until the reply
 * finishes or ten seconds pass. read() then copies its status, content type, body and headers into
 * a Response and schedules the reply for deletion. Both map and ordered-list form posts go through
 * formBody, so they share one encoding. The public startPost lets a caller keep several requests
 * in flight and call read() itself.
 */
#include "tests/demo-service/service_client.h"

#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrl>

QJsonObject ServiceClient::Response::json() const {
    // A body that is not a JSON object gives an empty object, so status() answers 0 and msg() an
    // empty string.
    return QJsonDocument::fromJson(body).object();
}

QByteArray ServiceClient::Response::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        // A linear scan: for a repeated header, the first value wins.
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

ServiceClient::ServiceClient(QString origin)
    : _origin(std::move(origin)) {}

ServiceClient::Response ServiceClient::post(const QString& path, const QMap<QString, QString>& fields) {
    return wait(startPost(path, fields));
}

ServiceClient::Response ServiceClient::postFields(const QString& path, const FieldList& fields) {
    return wait(startPost(path, formBody(fields)));
}

QNetworkReply* ServiceClient::startPost(const QString& path, const QMap<QString, QString>& fields) {
    FieldList list;
    // QMap iterates in key order, so these fields are sent sorted by name.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        list.append({it.key(), it.value()});
    }
    return startPost(path, formBody(list));
}

QByteArray ServiceClient::formBody(const FieldList& fields) {
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty()) {
            body += '&';
        }
        // Keys and values are both percent-encoded, '%' included. So "pic_urls[]" arrives intact,
        // and a value that already holds escapes, such as kSentText, reaches the service as
        // literal text.
        body += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

QNetworkReply* ServiceClient::startPost(const QString& path, const QByteArray& body) {
    QNetworkRequest request(QUrl(_origin + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return _network.post(request, body);
}

ServiceClient::Response ServiceClient::get(const QString& pathAndQuery) {
    return getUrl(_origin + pathAndQuery);
}

ServiceClient::Response ServiceClient::getUrl(const QString& url) {
    return wait(_network.get(QNetworkRequest(QUrl(url))));
}

ServiceClient::Response ServiceClient::postMultipart(const QString& path, const QList<FilePart>& parts) {
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FilePart& part : parts) {
        QHttpPart httpPart;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(part.name);
        // Only parts with a file name get a file name and an octet-stream type; the other parts
        // are plain form fields.
        if (!part.fileName.isEmpty()) {
            disposition += QStringLiteral("; filename=\"%1\"").arg(part.fileName);
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        }
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        httpPart.setBody(part.data);
        multipart->append(httpPart);
    }
    QNetworkReply* reply = _network.post(QNetworkRequest(QUrl(_origin + path)), multipart);
    // Parenting the multipart to the reply frees it when read() has the reply deleted.
    multipart->setParent(reply);
    return wait(reply);
}

ServiceClient::Response ServiceClient::postRaw(const QString& path, const QByteArray& contentType,
                                               const QByteArray& body) {
    QNetworkRequest request(QUrl(_origin + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return wait(_network.post(request, body));
}

ServiceClient::Response ServiceClient::wait(QNetworkReply* reply) {
    // The spy exists before the isFinished check, so a finish that happens in between is not
    // missed.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    if (!reply->isFinished()) {
        // After a timeout read() still runs on whatever the reply holds; a reply with no status
        // yet gives httpStatus 0.
        finished.wait(10000);
    }
    return read(reply);
}

ServiceClient::Response ServiceClient::read(QNetworkReply* reply) {
    Response response;
    response.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    response.body = reply->readAll();
    for (const auto& [key, value] : reply->rawHeaderPairs()) {
        response.headers.append({key, value});
    }
    // deleteLater keeps the pointer valid until control next returns to the event loop.
    reply->deleteLater();
    return response;
}
