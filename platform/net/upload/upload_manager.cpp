/*
 * Sends one file to the storage service as a multipart form POST of policy, signature and file,
 * always issued on the main thread through the shared access manager. upload marks the request in
 * flight and, off the main thread, hops there while holding the manager through shared_from_this.
 * start builds the URL and form and connects the reply. The finished handler reduces the JSON
 * answer to error, result and completed, calls the completion, and only then marks the request
 * called back. fileInfo and fileNameOfPolicy read only their arguments.
 */
#include "platform/net/upload/upload_manager.h"

#include "platform/foundation/dispatch.h"
#include "platform/foundation/settings.h"
#include "platform/net/http/access_manager.h"
#include "platform/net/http/requests_in_flight.h"

#include <QCryptographicHash>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrl>
#include <memory>
#include <utility>

namespace net {

namespace {

// Qt's transfer timeout: the reply aborts once 60 seconds pass with no bytes moving either way.
constexpr int kTimeoutMilliseconds = 60000;
constexpr int kHttpOk = 200;

QHttpPart formPart(const QByteArray& disposition, const QByteArray& body) {
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; " + disposition);
    part.setBody(body);
    return part;
}

// A file name inside a quoted header value: no quotes, backslashes or line breaks.
QByteArray headerSafe(const QString& name) {
    QString safe = name;
    safe.remove(QRegularExpression(QStringLiteral("[\"\\\\\\r\\n]")));
    // A name made only of the removed characters, or an empty one, becomes "file".
    return safe.isEmpty() ? QByteArrayLiteral("file") : safe.toUtf8();
}

struct Answer {
    QString error;
    QVariantMap result;
    bool completed = false;
};

// Shared by both reply connections, so the finished handler can empty it once for both.
struct Callbacks {
    UploadManager::Progress progress;
    UploadManager::Completion completion;
};

Answer answerOf(QNetworkReply* reply) {
    Answer answer;
    // The status reads 0 when no HTTP answer came, which leaves the error to the network's message
    // below.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A body that is not a JSON object gives an empty map, hence no path and no success.
    const QJsonDocument json = QJsonDocument::fromJson(reply->readAll());
    answer.result = json.object().toVariantMap();
    const QString path = answer.result.value(QStringLiteral("path")).toString();
    // Success needs both a 200 and a non-empty path; a 200 without a path is reported as refused.
    answer.completed = status == kHttpOk && !path.isEmpty();
    if (answer.completed) {
        return answer;
    }
    // The service's own message wins, then Qt's network error, then a generic text carrying the
    // status.
    const QString message = answer.result.value(QStringLiteral("message")).toString();
    if (!message.isEmpty()) {
        answer.error = message;
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = reply->errorString();
    } else {
        answer.error = QStringLiteral("Upload refused (HTTP %1)").arg(status);
    }
    return answer;
}

} // namespace

UploadManager::UploadManager(QString bucket)
    : _bucket(std::move(bucket)) {}

QVariantMap UploadManager::fileInfo(const QByteArray& data) {
    const qint64 size = data.size();
    // Ceiling division: 250000 bytes gives (250000 + 102399) / 102400 = 3 blocks, and empty data
    // still counts as 1.
    const qint64 blocks = std::max<qint64>(1, (size + kBlockSize - 1) / kBlockSize);
    return {
        {QStringLiteral("file_blocks"), blocks},
        {QStringLiteral("file_hash"),
         QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex())},
        {QStringLiteral("file_size"), size},
    };
}

std::shared_ptr<UploadManager> UploadManager::managerWithBucket(const QString& bucket) {
    // Built with new because the constructor is private; shared ownership is what lets upload call
    // shared_from_this.
    return std::shared_ptr<UploadManager>(new UploadManager(bucket));
}

QString UploadManager::fileNameOfPolicy(const QString& policy) {
    const QByteArray json = QByteArray::fromBase64(policy.toLatin1());
    const QString path = QJsonDocument::fromJson(json).object().value(QStringLiteral("path")).toString();
    // The last slash-separated part: "a/b/c.png" gives "c.png", a path without a slash comes back
    // whole.
    return path.section(QLatin1Char('/'), -1);
}

void UploadManager::upload(const QByteArray& data, const QString& policy, const QString& signature,
                           Progress progress, Completion completion) {
    // In flight from here until the completion has returned.
    requestStarted();
    // Already on the main thread, so the request starts now without copying the data into a task.
    if (foundation::isMainThread()) {
        start(data, policy, signature, std::move(progress), std::move(completion));
        return;
    }
    // The network manager lives on the main thread.
    foundation::dispatchMain([self = shared_from_this(), data, policy, signature,
                              progress = std::move(progress), completion = std::move(completion)]() mutable {
        // The captured self keeps the manager alive until start runs, even if the caller has
        // dropped its pointer.
        self->start(data, policy, signature, std::move(progress), std::move(completion));
    });
}

void UploadManager::start(const QByteArray& data, const QString& policy, const QString& signature,
                          Progress progress, Completion completion) const {
    const QString host = foundation::Settings::shared().string(QStringLiteral("storage/host"));
    // Percent-encoding keeps the bucket one path segment: "my bucket" becomes "my%20bucket".
    const QUrl url(host + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(_bucket)));

    auto* multiPart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multiPart->append(formPart(R"(name="policy")", policy.toUtf8()));
    multiPart->append(formPart(R"(name="signature")", signature.toUtf8()));
    QHttpPart file =
        formPart(R"(name="file"; filename=")" + headerSafe(fileNameOfPolicy(policy)) + '"', data);
    file.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    multiPart->append(file);

    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMilliseconds);
    QNetworkReply* reply = sharedAccessManager().post(request, multiPart);
    // The form must outlive the transfer; as the reply's child it is freed with the reply.
    multiPart->setParent(reply);
    auto callbacks = std::make_shared<Callbacks>(Callbacks{std::move(progress), std::move(completion)});
    // The reply is the context, so both connections end when the reply is deleted.
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [callbacks](qint64 sent, qint64 total) {
        if (callbacks->progress) {
            callbacks->progress(sent, total);
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, callbacks] {
        const Answer answer = answerOf(reply);
        // deleteLater rather than delete, because this handler runs inside the reply's own signal.
        reply->deleteLater();
        // The callbacks may hold a screen: they go here, on the main thread, and not with these
        // connections, which Qt may free on its network thread.
        const Callbacks taken = std::exchange(*callbacks, {});
        if (taken.completion) {
            taken.completion(answer.error, answer.result, answer.completed);
        }
        // Called after the completion returns, which ends the in-flight span opened in upload.
        requestCalledBack();
    });
}

} // namespace net
