/*
 * Hashes with QCryptographicHash's MD5 and encodes with QByteArray's Base64, reading each ASCII
 * result into QString as Latin-1; text is hashed as its UTF-8 bytes.
 */
#include "platform/foundation/digest.h"

#include <QCryptographicHash>

namespace foundation {

QString md5Hex(const QByteArray& bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString md5Hex(const QString& text) {
    return md5Hex(text.toUtf8());
}

QString base64Encoded(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace foundation
