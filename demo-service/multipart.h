#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace demo {

struct FormPart {
    QString fileName;
    QByteArray contentType;
    QByteArray data;
};

// The parts of a multipart/form-data body by field name; empty when the body does not parse.
[[nodiscard]] QHash<QString, FormPart> parseMultipart(const QByteArray& contentType, const QByteArray& body);

} // namespace demo
