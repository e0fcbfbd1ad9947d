/*
 * Decides whether a form upload may be stored. verifyUpload decodes the base64 policy, requires
 * its five keys, and checks the signature against policySignature computed from the decoded JSON
 * and the secret. It then checks the expiry window, the file's size and MD5 against the policy,
 * the path, and that the bytes are a picture. The first failed check ends the run with its HTTP
 * status and message. Only a full pass returns 200 with the path in UploadStore's canonical form.
 */
#include "demo-service/upload_policy.h"

#include "demo-service/secrets.h"
#include "demo-service/upload_store.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace demo {

namespace {

// The app signs a policy for the next minute; an hour leaves room for a slow clock.
constexpr qint64 kLongestPolicySeconds = 3600;

// Numbers are written as whole numbers, so 12.0 and 12.7 both give "12". Strings give their text,
// and any other JSON type gives an empty string.
QString plainText(const QJsonValue& value) {
    if (value.isDouble()) {
        return QString::number(static_cast<qint64>(value.toDouble()));
    }
    return value.toString();
}

// Refusals carry an empty path; only the final accepted verdict in verifyUpload sets one.
UploadVerdict refuse(int httpStatus, const QString& message) {
    return {httpStatus, message, {}};
}

} // namespace

// Keys are sorted by their UTF-8 bytes, and each is followed by its value. The secret is appended,
// and the whole text is MD5-hashed to lower-case hex. For example,
// {"path":"/a.png","file_size":12} with secret s hashes "file_size12path/a.pngs". A nested object
// or array adds only its key.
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

UploadVerdict verifyUpload(const QByteArray& policyBase64, const QByteArray& signature, QByteArrayView file,
                           const QString& secret, qint64 now) {
    // Bad base64 yields no value, so the policy is empty. The key loop then refuses with 400
    // before *decoded is read at the signature check.
    const auto decoded =
        QByteArray::fromBase64Encoding(policyBase64, QByteArray::AbortOnBase64DecodingErrors);
    const QJsonObject policy = decoded ? QJsonDocument::fromJson(*decoded).object() : QJsonObject();
    for (const char* key : {"expiration", "file_blocks", "file_hash", "file_size", "path"}) {
        if (!policy.contains(QLatin1String(key))) {
            return refuse(400, QStringLiteral("policy lacks %1").arg(QLatin1String(key)));
        }
    }
    // The client's signature is lower-cased first, so upper-case hex still equals the lower-case
    // hex that policySignature returns.
    if (!constantTimeEquals(policySignature(*decoded, secret), signature.toLower())) {
        return refuse(401, QStringLiteral("signature does not match the policy"));
    }
    const double expiration = policy.value(QStringLiteral("expiration")).toDouble();
    // Accepted expirations lie in [now, now + 3600]. With now = 1000, 999 is expired and 4601 is
    // too far ahead, while 1000 and 4600 both pass.
    if (expiration < static_cast<double>(now)) {
        return refuse(403, QStringLiteral("policy expired"));
    }
    if (expiration > static_cast<double>(now + kLongestPolicySeconds)) {
        return refuse(403, QStringLiteral("policy expiration is more than an hour ahead"));
    }
    // The declared size goes through double to qint64, so 12.9 is read as 12 before it is compared
    // with the file's byte count.
    if (static_cast<qint64>(policy.value(QStringLiteral("file_size")).toDouble()) != file.size()) {
        return refuse(400, QStringLiteral("file size does not match the policy"));
    }
    const QByteArray hash = QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex();
    // The declared hash is lower-cased because the computed MD5 hex is lower case.
    if (policy.value(QStringLiteral("file_hash")).toString().toLatin1().toLower() != hash) {
        return refuse(400, QStringLiteral("file hash does not match the policy"));
    }
    // canonicalPath lower-cases the path, so the suffix test below also accepts "/A.PNG". It
    // returns empty for a path with an empty, "." or ".." name.
    const QString path = UploadStore::canonicalPath(policy.value(QStringLiteral("path")).toString());
    if (path.isEmpty()) {
        return refuse(400, QStringLiteral("policy path is not valid"));
    }
    if (!path.endsWith(QLatin1String(".png")) && !path.endsWith(QLatin1String(".jpg")) &&
        !path.endsWith(QLatin1String(".jpeg"))) {
        return refuse(415, QStringLiteral("policy path does not name a picture"));
    }
    // The suffix alone is not enough: the file's first bytes must also mark it as PNG or JPEG.
    if (UploadStore::pictureType(file).isEmpty()) {
        return refuse(415, QStringLiteral("file is not a PNG or JPEG picture"));
    }
    return {200, QStringLiteral("ok"), path};
}

} // namespace demo
