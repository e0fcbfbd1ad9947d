#include "demo-service/upload_policy.h"

#include "demo-service/secrets.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace demo {

namespace {

QString plainText(const QJsonValue& value) {
    if (value.isDouble()) {
        return QString::number(static_cast<qint64>(value.toDouble()));
    }
    return value.toString();
}

UploadVerdict refuse(int httpStatus, const QString& message) {
    return {httpStatus, message, {}};
}

} // namespace

QByteArray policySignature(const QByteArray& policyJson, const QString& secret) {
    const QJsonObject policy = QJsonDocument::fromJson(policyJson).object();
    QStringList keys = policy.keys();
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    QString text;
    for (const QString& key : keys) {
        text += key + plainText(policy.value(key));
    }
    text += secret;
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex();
}

UploadVerdict verifyUpload(const QByteArray& policyBase64, const QByteArray& signature,
                           const QByteArray& file, const QString& secret, qint64 now) {
    const auto decoded =
        QByteArray::fromBase64Encoding(policyBase64, QByteArray::AbortOnBase64DecodingErrors);
    const QJsonObject policy = decoded ? QJsonDocument::fromJson(*decoded).object() : QJsonObject();
    for (const char* key : {"expiration", "file_blocks", "file_hash", "file_size", "path"}) {
        if (!policy.contains(QLatin1String(key))) {
            return refuse(400, QStringLiteral("policy lacks %1").arg(QLatin1String(key)));
        }
    }
    if (!constantTimeEquals(policySignature(*decoded, secret), signature.toLower())) {
        return refuse(401, QStringLiteral("signature does not match the policy"));
    }
    if (static_cast<qint64>(policy.value(QStringLiteral("expiration")).toDouble()) < now) {
        return refuse(403, QStringLiteral("policy expired"));
    }
    if (static_cast<qint64>(policy.value(QStringLiteral("file_size")).toDouble()) != file.size()) {
        return refuse(400, QStringLiteral("file size does not match the policy"));
    }
    const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex();
    if (policy.value(QStringLiteral("file_hash")).toString().toLatin1().toLower() != hash) {
        return refuse(400, QStringLiteral("file hash does not match the policy"));
    }
    const QString path = policy.value(QStringLiteral("path")).toString();
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("/../")) ||
        path.endsWith(QLatin1String("/.."))) {
        return refuse(400, QStringLiteral("policy path is not valid"));
    }
    return {200, QStringLiteral("ok"), path};
}

} // namespace demo
