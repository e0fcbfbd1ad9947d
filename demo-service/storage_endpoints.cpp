#include "demo-service/endpoints.h"
#include "demo-service/multipart.h"
#include "demo-service/service_state.h"
#include "demo-service/upload_policy.h"

namespace demo {

namespace {

// Photos of a few megabytes, with the form around them.
constexpr qint64 kUploadBodyLimit = 8 * 1024 * 1024;

Reply storageReply(int code, const QString& message, QJsonObject extra = {}) {
    extra.insert(QStringLiteral("code"), code);
    extra.insert(QStringLiteral("message"), message);
    return jsonReply(extra, code);
}

// The cloud-storage form API: a signed policy and the file, stored for the run.
Reply upload(ServiceState& state, const Request& request) {
    const auto parts = parseMultipart(request.contentType, request.body);
    for (const char* name : {"policy", "signature", "file"}) {
        if (!parts.contains(QLatin1String(name))) {
            return storageReply(400, QStringLiteral("missing form part %1").arg(QLatin1String(name)));
        }
    }
    const UploadVerdict verdict = verifyUpload(parts.value(QStringLiteral("policy")).data.trimmed(),
                                               parts.value(QStringLiteral("signature")).data.trimmed(),
                                               parts.value(QStringLiteral("file")).data,
                                               state.config().formApiSecret, state.clock.now());
    if (!verdict.accepted()) {
        return storageReply(verdict.httpStatus, verdict.message);
    }
    // A stored file stays as it is: a signed policy names a path, not whose file may be replaced.
    if (state.storedFiles.contains(verdict.path)) {
        return storageReply(409, QStringLiteral("a file is already stored at this path"));
    }
    state.storedFiles.insert(verdict.path, parts.value(QStringLiteral("file")).data);
    return storageReply(
        200, QStringLiteral("ok"),
        {{QStringLiteral("path"), verdict.path}, {QStringLiteral("url"), state.storageUrl(verdict.path)}});
}

Reply unknownBucket(ServiceState&, const Request&) {
    return storageReply(404, QStringLiteral("no such bucket"));
}

QByteArray sniffType(const QByteArray& data) {
    if (data.startsWith("\x89PNG")) {
        return "image/png";
    }
    if (data.startsWith("\xFF\xD8")) {
        return "image/jpeg";
    }
    return "application/octet-stream";
}

Reply storedFile(ServiceState& state, const Request& request) {
    const QString path = QLatin1Char('/') + request.pathTail;
    const auto it = state.storedFiles.constFind(path);
    if (it == state.storedFiles.cend()) {
        return storageReply(404, QStringLiteral("no such file"));
    }
    Reply reply;
    reply.contentType = sniffType(*it);
    reply.body = *it;
    return reply;
}

} // namespace

void addStorageEndpoints(Router& router, ServiceState& state) {
    const QString storage = state.config().storagePath;
    const QString bucket = storage + QLatin1Char('/') + state.config().bucket;
    router.post(bucket, withState(state, upload));
    router.setBodyLimit(bucket, kUploadBodyLimit);
    router.postPrefix(storage + QLatin1Char('/'), withState(state, unknownBucket));
    router.getPrefix(bucket + QLatin1Char('/'), withState(state, storedFile));
    for (const QString& path : state.accounts.avatarPaths()) {
        state.storedFiles.insert(path, state.pictures.png(QStringLiteral("avatar"), path));
    }
}

} // namespace demo
