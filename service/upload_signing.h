#pragma once

#include "platform/net/upload/upload_manager.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// How the app signs its cloud-storage uploads. The policy is the file information (see
// net::UploadManager::fileInfo) with an `expiration` and the save `path`, sent as Base64 of its
// compact JSON; the signature is the MD5 of the policy's keys in byte order, each followed by its
// value, with the storage account's form-API secret appended. The secret and the bucket come from
// the settings ([storage] form_api_secret, bucket).
class UploadSigning {
public:
    // A policy stays valid this long after the second it was signed in.
    static constexpr qint64 kLifetimeSeconds = 60;

    // A file name for one upload: 32 lower-case hex digits, the MD5 of the current time ("%lf"
    // seconds) mixed with a random value, so two uploads never share a name.
    [[nodiscard]] static QString fetchMD5();

    // {`signature`, `policy`, `bucket`} for storing the file described by `fileInfo` at `savePath`.
    [[nodiscard]] static QVariantMap constructingSignatureAndPolicyWithFileInfo(const QVariantMap& fileInfo,
                                                                                const QString& savePath);
    // The same at `now` (seconds since 1970) with the given secret and bucket.
    [[nodiscard]] static QVariantMap signingResult(const QVariantMap& fileInfo, const QString& savePath,
                                                   double now, const QString& secret, const QString& bucket);
    // The text whose MD5 is the signature: keys and values run together, then the secret.
    [[nodiscard]] static QString signatureText(const QVariantMap& policy, const QString& secret);

    // Signs `data` for `savePath` and uploads it to the bucket; `completion` runs on the main thread
    // (see net::UploadManager). The upload is never cancelled.
    static void uploadData(const QByteArray& data, const QString& savePath,
                           net::UploadManager::Completion completion);

    // Where a stored file is served: the storage host, the bucket, then the path.
    [[nodiscard]] static QString urlOfStoredPath(const QString& path);
};
