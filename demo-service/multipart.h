#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace demo {

struct FormPart {
    QString fileName;
    QByteArray contentType;
    // Where the part's data lies in the body it was read from: an upload's file is not copied
    // until it is kept.
    QByteArrayView data;
};

// A multipart/form-data body's parts by field name, or why the body was not read. A part is
// named only by its own Content-Disposition header; a part without one is passed over.
struct MultipartForm {
    // More than any form of this service holds: the upload form has three.
    static constexpr int kMaxParts = 16;
    static constexpr qsizetype kMaxHeaderBytes = 4096;

    QHash<QString, FormPart> parts;
    // Empty when the body was read.
    QString error;
};

// Reads the body in one pass, and stops at the first part past kMaxParts. The parts' data lie in
// the body, which must outlive them.
[[nodiscard]] MultipartForm parseMultipart(const QByteArray& contentType, const QByteArray& body);
MultipartForm parseMultipart(const QByteArray& contentType, QByteArray&& body) = delete;

} // namespace demo
