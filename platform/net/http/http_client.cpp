#include "platform/net/http/http_client.h"

#include "platform/foundation/dispatch.h"
#include "platform/net/http/access_manager.h"
#include "platform/net/http/form_encoding.h"
#include "platform/net/http/requests_in_flight.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace net {

bool isWebUrl(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

namespace {

struct Request {
    bool isPost = false;
    QString url;
    QByteArray fields;
    int timeoutMilliseconds = 0;
    int deadlineMilliseconds = 0;
    HttpClient::Success success;
    HttpClient::Failure failure;
};

foundation::Error makeError(qint64 code, const QString& description) {
    return {QLatin1String(HttpClient::kErrorDomain), code, description};
}

foundation::Error statusError(int status, const QByteArray& reason) {
    const QString phrase =
        reason.isEmpty() ? QStringLiteral("unacceptable status") : QString::fromLatin1(reason);
    return makeError(status, QStringLiteral("Request failed: %1 (%2)").arg(phrase.toLower()).arg(status));
}

// Why a request was cut short by the client itself.
enum class Abort { None, TimedOut, TooLarge };

// What became of a request before it finished.
struct Progress {
    Abort abort = Abort::None;
    // The request went out on a connection, so the server is there.
    bool sent = false;
};

void finish(QNetworkReply* reply, const Progress& progress, const Request& request) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const Abort abort = progress.abort;
    if (abort == Abort::TimedOut && !progress.sent) {
        request.failure(
            makeError(HttpClient::kCannotConnectToHost, QStringLiteral("Could not connect to the server.")));
    } else if (abort == Abort::TimedOut) {
        request.failure(makeError(HttpClient::kTimedOut, QStringLiteral("The request timed out.")));
    } else if (abort == Abort::TooLarge) {
        request.failure(makeError(HttpClient::kReplyTooLarge, QStringLiteral("The reply is too large.")));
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
    if (!isWebUrl(url)) {
        foundation::dispatchMain([request] {
            request->failure(makeError(HttpClient::kBadUrl, QStringLiteral("unsupported URL")));
        });
        return;
    }
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::SameOriginRedirectPolicy);
    QNetworkReply* reply = nullptr;
    if (request->isPost) {
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader,
                                 QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        if (request->fields.isEmpty()) {
            // Without a body to upload, a plain post never says that it went out; this one does,
            // with the same bytes on the wire.
            networkRequest.setHeader(QNetworkRequest::ContentLengthHeader, 0);
            reply = sharedAccessManager().sendCustomRequest(networkRequest, QByteArrayLiteral("POST"));
        } else {
            reply = sharedAccessManager().post(networkRequest, request->fields);
        }
    } else {
        reply = sharedAccessManager().get(networkRequest);
    }
    // Reading pauses when twice the cap waits unread: a huge reply is noticed past the cap without
    // ever holding much more than it.
    reply->setReadBufferSize(2 * HttpClient::kMaximumReplyBytes);
    // An idle time-out, which any progress restarts, as the platform's request time-out does;
    // and a deadline, so that a reply trickling in cannot hold the request forever.
    auto* idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(request->timeoutMilliseconds);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    deadline->setInterval(request->deadlineMilliseconds);
    auto progress = std::make_shared<Progress>();
    const auto cut = [reply, progress](Abort reason) {
        if (progress->abort == Abort::None) {
            progress->abort = reason;
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::requestSent, reply, [progress] { progress->sent = true; });
    QObject::connect(idle, &QTimer::timeout, reply, [cut] { cut(Abort::TimedOut); });
    QObject::connect(deadline, &QTimer::timeout, reply, [cut] { cut(Abort::TimedOut); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [cut](qint64 received, qint64 total) {
        if (received > HttpClient::kMaximumReplyBytes || total > HttpClient::kMaximumReplyBytes) {
            cut(Abort::TooLarge);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, idle, deadline, progress, request] {
        idle->stop();
        deadline->stop();
        reply->deleteLater();
        finish(reply, *progress, *request);
        // The callbacks may hold a screen: they go here, on the main thread, and not with this
        // connection, which Qt may free on its network thread.
        request->success = nullptr;
        request->failure = nullptr;
    });
    idle->start();
    deadline->start();
}

int milliseconds(double seconds) {
    return static_cast<int>(std::max(0.0, seconds) * 1000.0);
}

void send(bool isPost, const QString& url, const QVariantMap& fields, const HttpClient& client,
          HttpClient::Success success, HttpClient::Failure failure) {
    auto request = std::make_shared<Request>();
    request->isPost = isPost;
    request->url = url;
    request->fields = formEncoded(fields);
    request->timeoutMilliseconds = milliseconds(client.timeoutInterval());
    request->deadlineMilliseconds = milliseconds(client.deadlineInterval());
    // Exactly one of the two runs; the request counts as in flight until it has returned.
    requestStarted();
    request->success = [success = std::move(success)](const QByteArray& body) {
        if (success) {
            success(body);
        }
        requestCalledBack();
    };
    request->failure = [failure = std::move(failure)](const foundation::Error& error) {
        if (failure) {
            failure(error);
        }
        requestCalledBack();
    };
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
    case kCannotConnectToHost:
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
    send(true, url, fields, *this, std::move(success), std::move(failure));
}

void HttpClient::get(const QString& url, const QVariantMap& fields, Success success, Failure failure) const {
    send(false, url, fields, *this, std::move(success), std::move(failure));
}

} // namespace net
