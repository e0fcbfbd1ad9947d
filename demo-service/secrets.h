#pragma once

#include <QByteArray>
#include <QString>

namespace demo {

// Salted password hashes (PBKDF2-SHA256) and the helpers around secrets.
struct PasswordHash {
    QByteArray salt;
    QByteArray hash;

    static PasswordHash make(const QString& password);
    [[nodiscard]] bool matches(const QString& password) const;
};

[[nodiscard]] QByteArray derivePasswordHash(const QString& password, const QByteArray& salt);
[[nodiscard]] bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
// Lower-case hex of the given number of random bytes from the system's generator.
[[nodiscard]] QString randomHex(int bytes);
// A number of the given count of decimal digits, leading zeros kept.
[[nodiscard]] QString randomDigits(int count);

} // namespace demo
