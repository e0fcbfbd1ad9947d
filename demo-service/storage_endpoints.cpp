/*
 * Serves the storage form upload and the stored files under the configured storage path and
 * bucket. upload parses the multipart body and checks the signed policy against the file. It then
 * stores the file in state.storedFiles under the path the verdict names, and storedFile serves it
 * back by the tail of the request path. addStorageEndpoints registers these routes and puts a
 * picture in the store for every account avatar path.
 */
#include "demo-service/endpoints.h"
#include "demo-service/multipart.h"
#include "demo-service/service_state.h"
#include "demo-service/upload_policy.h"

namespace demo {

namespace {

// Photos of a few megabytes, with the form around them.
constexpr qint64 kUploadBodyLimit = 8 * 1024 * 1024;

// The JSON body and the HTTP status carry the same code, with any extra fields beside them; extra
// keys named code or message are overwritten.
Reply storageReply(int code, const QString& message, QJsonObject extra = {}) {
    extra.insert(QStringLiteral("code"), code);
    extra.insert(QStringLiteral("message"), message);
    return jsonReply(extra, code);
}

// The cloud-storage form API: a signed policy and the file, stored for the run.
Reply upload(ServiceState& state, const Request& request) {
    const MultipartForm form = parseMultipart(request.contentType, request.body);
    if (!form.error.isEmpty()) {
        return storageReply(400, form.error);
    }
    const auto& parts = form.parts;
    // All three parts must be present before any is read, and the first missing one is named in
    // the refusal.
    for (const char* name : {"policy", "signature", "file"}) {
        if (!parts.contains(QLatin1String(name))) {
            return storageReply(400, QStringLiteral("missing form part %1").arg(QLatin1String(name)));
        }
    }
    const QByteArrayView file = parts.value(QStringLiteral("file")).data;
    // Policy and signature are trimmed of surrounding whitespace; the file bytes are passed as
    // they are.
    const UploadVerdict verdict =
        verifyUpload(parts.value(QStringLiteral("policy")).data.trimmed().toByteArray(),
                     parts.value(QStringLiteral("signature")).data.trimmed().toByteArray(), file,
                     state.config().formApiSecret, state.clock.now());
    if (!verdict.accepted()) {
        return storageReply(verdict.httpStatus, verdict.message);
    }
    // The referenced set is worked out once and used both to drop stored files that nothing refers
    // to and in the store's own check, so both see the same set.
    const QSet<QString> referenced = state.referencedUploads();
    state.storedFiles.dropUnreferenced(state.clock.now(), referenced);
    switch (
        state.storedFiles.store(verdict.path, file, state.clock.now(), request.remoteAddress, referenced)) {
    case UploadStore::Outcome::Taken:
        // A stored file stays as it is: a signed policy names a path, not whose file may be replaced.
        return storageReply(409, QStringLiteral("a file is already stored at this path"));
    case UploadStore::Outcome::UnusedShareTaken:
        return storageReply(507,
                            QStringLiteral("this client's uploads that nothing uses yet fill its share of "
                                           "the storage, try again later"));
    case UploadStore::Outcome::ClientShareTaken:
        return storageReply(507, QStringLiteral("this client's pictures fill its share of the storage"));
    case UploadStore::Outcome::Full:
        return storageReply(507, QStringLiteral("storage is full, try again later"));
    case UploadStore::Outcome::Stored:
        break;
    }
    return storageReply(
        200, QStringLiteral("ok"),
        {{QStringLiteral("path"), verdict.path}, {QStringLiteral("url"), state.storageUrl(verdict.path)}});
}

Reply unknownBucket(ServiceState&, const Request&) {
    return storageReply(404, QStringLiteral("no such bucket"));
}

// Served as the picture its bytes are, and browsers are told not to guess otherwise.
Reply storedFile(ServiceState& state, const Request& request) {
    // The route prefix ends in a slash that pathTail lacks, so it is put back: a tail of a.png
    // looks up /a.png.
    const UploadStore::File* file = state.storedFiles.find(QLatin1Char('/') + request.pathTail);
    if (file == nullptr) {
        return storageReply(404, QStringLiteral("no such file"));
    }
    Reply reply;
    reply.contentType = file->contentType;
    reply.body = file->data;
    reply.headers.append({QByteArrayLiteral("X-Content-Type-Options"), QByteArrayLiteral("nosniff")});
    return reply;
}

} // namespace

void addStorageEndpoints(Router& router, ServiceState& state) {
    const QString storage = state.config().storagePath;
    const QString bucket = storage + QLatin1Char('/') + state.config().bucket;
    // Only the exact bucket path takes uploads, and its body limit is raised above the router's
    // default so photos fit.
    router.post(bucket, withState(state, upload));
    router.setBodyLimit(bucket, kUploadBodyLimit);
    // A POST to any other path under storage gets the no-such-bucket reply, because the exact
    // bucket route wins over this prefix; GETs under the bucket serve stored files.
    router.postPrefix(storage + QLatin1Char('/'), withState(state, unknownBucket));
    router.getPrefix(bucket + QLatin1Char('/'), withState(state, storedFile));
    // Each avatar path the accounts refer to gets a generated picture kept in the store at that
    // path, so storedFile can serve it.
    for (const QString& path : state.accounts.avatarPaths()) {
        state.storedFiles.keep(path, state.pictures.png(QStringLiteral("avatar"), path));
    }
}

} // namespace demo
