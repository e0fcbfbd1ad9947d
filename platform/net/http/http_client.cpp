#include "platform/net/http/http_client.h"

#include "platform/foundation/dispatch.h"
#include "platform/net/http/form_encoding.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace net {

namespace {

struct Request {
    bool isPost = false;
    QString url;
    QByteArray fields;
    int timeoutMilliseconds = 0;
    HttpClient::Success success;
    HttpClient::Failure failure;
};

// One access manager on the main thread serves every client, so that a request outlives the
// client that started it.
QNetworkAccessManager* sharedManager() {
    static QPointer<QNetworkAccessManager> manager;
    if (manager.isNull()) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return manager;
}

foundation::Error makeError(qint64 code, const QString& description) {
    return {QLatin1String(HttpClient::kErrorDomain), code, description};
}

foundation::Error statusError(int status, const QByteArray& reason) {
    const QString phrase =
        reason.isEmpty() ? QStringLiteral("unacceptable status") : QString::fromLatin1(reason);
    return makeError(status, QStringLiteral("Request failed: %1 (%2)").arg(phrase.toLower()).arg(status));
}

void finish(QNetworkReply* reply, bool timedOut, const Request& request) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        request.failure(makeError(HttpClient::kTimedOut, QStringLiteral("The request timed out.")));
    } else if (status != 0 && (status < 200 || status > 299)) {
        request.failure(
            statusError(status, reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
    } else if (reply->error() != QNetworkReply::NoError) {
        request.failure(makeError(reply->error(), reply->errorString()));
    } else {
        request.success(reply->readAll());
    }
}

void start(std::shared_ptr<Request> request) {
    QString text = request->url;
    if (!request->isPost && !request->fields.isEmpty()) {
        text += (text.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
                QString::fromLatin1(request->fields);
    }
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        foundation::dispatchMain([request] {
            request->failure(makeError(HttpClient::kBadUrl, QStringLiteral("unsupported URL")));
        });
        return;
    }
    QNetworkRequest networkRequest(url);
    QNetworkReply* reply = nullptr;
    if (request->isPost) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        reply = sharedManager()->post(networkRequest, request->fields);
    } else {
        reply = sharedManager()->get(networkRequest);
    }
    // An idle time-out: any progress restarts it, as the platform's request time-out does.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setInterval(request->timeoutMilliseconds);
    auto timedOut = std::make_shared<bool>(false);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, timer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::uploadProgress, timer, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, timer, timedOut, request] {
        timer->stop();
        reply->deleteLater();
        finish(reply, *timedOut, *request);
    });
    timer->start();
}

void send(bool isPost, const QString& url, const QVariantMap& fields, double timeoutInterval,
          HttpClient::Success success, HttpClient::Failure failure) {
    auto request = std::make_shared<Request>();
    request->isPost = isPost;
    request->url = url;
    request->fields = formEncoded(fields);
    request->timeoutMilliseconds = static_cast<int>(std::max(0.0, timeoutInterval) * 1000.0);
    request->success = success ? std::move(success) : [](const QByteArray&) {};
    request->failure = failure ? std::move(failure) : [](const foundation::Error&) {};
    if (foundation::isMainThread()) {
        start(std::move(request));
    } else {
        foundation::dispatchMain([request] { start(request); });
    }
}

} // namespace

bool HttpClient::isUnreachable(const foundation::Error& error) {
    if (error.domain != QLatin1String(kErrorDomain)) {
        return false;
    }
    switch (error.code) {
    case kTimedOut:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

void HttpClient::post(const QString& url, const QVariantMap& fields, Success success, Failure failure) const {
    send(true, url, fields, _timeoutInterval, std::move(success), std::move(failure));
}

void HttpClient::get(const QString& url, const QVariantMap& fields, Success success, Failure failure) const {
    send(false, url, fields, _timeoutInterval, std::move(success), std::move(failure));
}

} // namespace net
