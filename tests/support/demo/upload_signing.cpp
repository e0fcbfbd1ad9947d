/*
 * Signs a form upload the way the app does, starting from raw file bytes. It derives the MD5 hash,
 * block count and size, builds both the signing text and the policy JSON from those same values,
 * and returns the base64 policy with the hex MD5 signature.
 */
#include "tests/support/demo/upload_signing.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace demo::testing {

namespace {
constexpr qint64 kBlockSize = 102400;
}

SignedUpload signUpload(const QByteArray& file, const QString& path, qint64 expiration,
                        const QString& secret) {
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(file, QCryptographicHash::Md5).toHex());
    // Blocks round up: 102400 bytes give 1 and 102401 give 2. A file under one block, an empty one
    // included, counts as one.
    const qint64 blocks = file.size() < kBlockSize ? 1 : (file.size() + kBlockSize - 1) / kBlockSize;
    // Keys are in byte order, each followed by its value, with the secret last. path and secret
    // are filled in one arg call, so a % sign in either is not taken as a placeholder.
    const QString text = QStringLiteral("expiration%1file_blocks%2file_hash%3file_size%4path%5%6")
                             .arg(expiration)
                             .arg(blocks)
                             .arg(hash)
                             .arg(file.size())
                             .arg(path, secret);
    const QJsonObject policy{{QStringLiteral("expiration"), expiration},
                             {QStringLiteral("file_blocks"), blocks},
                             {QStringLiteral("file_hash"), hash},
                             {QStringLiteral("file_size"), file.size()},
                             {QStringLiteral("path"), path}};
    // The policy is compact JSON in standard base64, and the signature is the hex MD5 of the UTF-8
    // text.
    return {QJsonDocument(policy).toJson(QJsonDocument::Compact).toBase64(),
            QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()};
}

} // namespace demo::testing
