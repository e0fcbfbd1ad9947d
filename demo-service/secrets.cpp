/*
 * Derives salted PBKDF2-SHA256 password hashes, checks a password against one, and makes random
 * hex and digit strings from the system generator. make draws a fresh salt and hashes with it;
 * matches derives again with the stored salt and compares the result with constantTimeEquals, so a
 * hash only matches when made with the same iteration count and length.
 */
#include "demo-service/secrets.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace demo {

namespace {

// Changing either value changes every derived hash, so hashes made with the old values no longer
// match.
constexpr int kIterations = 10000;
constexpr int kHashBytes = 32;
constexpr int kSaltBytes = 16;

QByteArray randomBytes(int count) {
    QByteArray bytes(count, Qt::Uninitialized);
    for (int i = 0; i < count; ++i) {
        bytes[i] = static_cast<char>(QRandomGenerator::system()->bounded(256));
    }
    return bytes;
}

} // namespace

QByteArray derivePasswordHash(const QString& password, const QByteArray& salt) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              kIterations, kHashBytes);
}

PasswordHash PasswordHash::make(const QString& password) {
    PasswordHash result;
    result.salt = randomBytes(kSaltBytes);
    result.hash = derivePasswordHash(password, result.salt);
    return result;
}

bool PasswordHash::matches(const QString& password) const {
    return constantTimeEquals(derivePasswordHash(password, salt), hash);
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    // Sizes are compared first; after that the loop ORs the XOR of every byte pair, so it visits
    // every byte whichever one differs.
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

QString randomHex(int bytes) {
    return QString::fromLatin1(randomBytes(bytes).toHex());
}

QString randomDigits(int count) {
    QString digits;
    for (int i = 0; i < count; ++i) {
        digits.append(QChar(u'0' + QRandomGenerator::system()->bounded(10)));
    }
    return digits;
}

} // namespace demo
