/*
 * Signs and sends cloud-storage uploads. uploadData takes the file information, signingResult
 * turns it into a policy with an expiration and the save path and signs it with signatureText, and
 * the bucket from the settings picks the upload manager. The clock, the secret and the bucket are
 * read only in constructingSignatureAndPolicyWithFileInfo, so signingResult can be driven with
 * fixed values.
 */
#include "service/upload_signing.h"

#include "platform/foundation/digest.h"
#include "platform/foundation/settings.h"
#include "platform/foundation/values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace {

QString setting(const char* key) {
    return foundation::Settings::shared().string(QLatin1String(key));
}

double secondsSince1970() {
    // Milliseconds divided by 1000 keep the fraction, so the "%lf" text in fetchMD5 changes within
    // one second.
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

QString UploadSigning::fetchMD5() {
    // The random 64-bit salt, written as hex, makes two names taken in the same millisecond differ
    // unless the salts happen to be equal.
    const quint64 salt = QRandomGenerator::system()->generate64();
    return foundation::md5Hex(QString::asprintf("%lf", secondsSince1970()) + QString::number(salt, 16));
}

QVariantMap UploadSigning::constructingSignatureAndPolicyWithFileInfo(const QVariantMap& fileInfo,
                                                                      const QString& savePath) {
    return signingResult(fileInfo, savePath, secondsSince1970(), setting("storage/form_api_secret"),
                         setting("storage/bucket"));
}

QVariantMap UploadSigning::signingResult(const QVariantMap& fileInfo, const QString& savePath, double now,
                                         const QString& secret, const QString& bucket) {
    QVariantMap policy = fileInfo;
    // The signing time is rounded up to a whole second before the lifetime is added: now
    // 1700000000.2 gives 1700000001 + 60 = 1700000061.
    policy.insert(QStringLiteral("expiration"), static_cast<qlonglong>(std::ceil(now)) + kLifetimeSeconds);
    policy.insert(QStringLiteral("path"), savePath);
    const QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(policy)).toJson(QJsonDocument::Compact);
    return {
        {QStringLiteral("signature"), foundation::md5Hex(signatureText(policy, secret))},
        {QStringLiteral("policy"), foundation::base64Encoded(json)},
        {QStringLiteral("bucket"), bucket},
    };
}

QString UploadSigning::signatureText(const QVariantMap& policy, const QString& secret) {
    QStringList keys = policy.keys();
    // Keys are ordered by their UTF-8 bytes rather than by QString comparison, so "bucket" comes
    // before "expiration", which comes before "path".
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    QString text;
    for (const QString& key : keys) {
        text += key + foundation::textOf(policy.value(key));
    }
    return text + secret;
}

void UploadSigning::uploadData(const QByteArray& data, const QString& savePath,
                               net::UploadManager::Completion completion) {
    const QVariantMap signedUpload =
        constructingSignatureAndPolicyWithFileInfo(net::UploadManager::fileInfo(data), savePath);
    net::UploadManager::managerWithBucket(signedUpload.value(QStringLiteral("bucket")).toString())
        ->upload(data, signedUpload.value(QStringLiteral("policy")).toString(),
                 signedUpload.value(QStringLiteral("signature")).toString(), {}, std::move(completion));
}

QString UploadSigning::urlOfStoredPath(const QString& path) {
    return setting("storage/host") + QLatin1Char('/') + setting("storage/bucket") + path;
}
