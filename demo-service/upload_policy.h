#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace demo {

// The checks of a form upload: the policy's signature with the form-API secret, its expiry
// (at most an hour ahead), the file's size and MD5 against what the policy declares, and that
// the file is the picture its path names. An accepted upload's path is canonical.
struct UploadVerdict {
    int httpStatus = 200;
    QString message;
    QString path;

    [[nodiscard]] bool accepted() const { return httpStatus == 200; }
};

[[nodiscard]] UploadVerdict verifyUpload(const QByteArray& policyBase64, const QByteArray& signature,
                                         QByteArrayView file, const QString& secret, qint64 now);

// Lower-case MD5 hex of the policy's keys in byte order, each followed by its value, then the secret.
[[nodiscard]] QByteArray policySignature(const QByteArray& policyJson, const QString& secret);

} // namespace demo
