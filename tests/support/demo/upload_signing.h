#pragma once

#include <QByteArray>
#include <QString>

namespace demo::testing {

// A form-upload policy and its signature, made the way the app signs its uploads, so tests
// check the service against the client's steps rather than against the service's own code.
struct SignedUpload {
    QByteArray policy;
    QByteArray signature;
};

[[nodiscard]] SignedUpload signUpload(const QByteArray& file, const QString& path, qint64 expiration,
                                      const QString& secret);

} // namespace demo::testing
