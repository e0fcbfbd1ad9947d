/*
 * Parses a multipart/form-data body into named parts without copying their data. The boundary
 * comes from the content type. Each part's headers are read for its name, file name and content
 * type. Its data is a view into the body that runs up to the next CRLF-prefixed delimiter. The
 * walk ends at the closing delimiter, or refuses with an error text at the first malformed,
 * oversize or duplicate part.
 */
#include "demo-service/multipart.h"

#include <QByteArrayMatcher>
#include <QRegularExpression>

namespace demo {

namespace {

constexpr QByteArrayView kLineEnd = "\r\n";
constexpr QByteArrayView kHeadersEnd = "\r\n\r\n";
constexpr QByteArrayView kClosing = "--";

QByteArray boundaryOf(const QByteArray& contentType) {
    // Takes the boundary with or without quotes, case-insensitively: for multipart/form-data;
    // boundary="ab12" it yields ab12.
    static const QRegularExpression pattern(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QString parameter(const QRegularExpression& pattern, const QString& disposition) {
    const auto match = pattern.match(disposition);
    return match.hasMatch() ? match.captured(1) : QString();
}

struct PartHeaders {
    QString name;
    QString fileName;
    QByteArray contentType;
};

PartHeaders readHeaders(QByteArrayView block) {
    // Anchoring on the start or a semicolon keeps name= from matching inside filename=.
    static const QRegularExpression name(QStringLiteral("(?:^|;)\\s*name=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression fileName(QStringLiteral("(?:^|;)\\s*filename=\"([^\"]*)\""),
                                             QRegularExpression::CaseInsensitiveOption);
    PartHeaders headers;
    while (!block.isEmpty()) {
        qsizetype end = block.indexOf(kLineEnd);
        if (end < 0) {
            end = block.size();
        }
        const QByteArrayView line = block.first(end);
        // Steps past the CRLF, or to the end when the last line has none, so the loop always ends.
        block = block.sliced(std::min(block.size(), end + kLineEnd.size()));
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or with one at its start (an empty key), is ignored.
        if (colon <= 0) {
            continue;
        }
        const QByteArrayView key = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (key.compare("content-disposition", Qt::CaseInsensitive) == 0) {
            const QString disposition = QString::fromUtf8(value);
            headers.name = parameter(name, disposition);
            headers.fileName = parameter(fileName, disposition);
        } else if (key.compare("content-type", Qt::CaseInsensitive) == 0) {
            headers.contentType = value.toByteArray();
        }
    }
    return headers;
}

MultipartForm refusal(const QString& error) {
    return {{}, error};
}

} // namespace

MultipartForm parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    if (!contentType.toLower().startsWith("multipart/form-data")) {
        return refusal(QStringLiteral("body is not multipart/form-data"));
    }
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty()) {
        return refusal(QStringLiteral("multipart body without a boundary"));
    }
    const QByteArray delimiter = "--" + boundary;
    // Every delimiter after the first starts a line of its own.
    const QByteArrayMatcher nextDelimiter("\r\n" + delimiter);
    const QByteArrayView all(body);
    qsizetype at = 0;
    // When a preamble precedes the first delimiter, that delimiter is found after its CRLF, and at
    // is moved past the CRLF onto the dashes.
    if (!all.startsWith(delimiter)) {
        at = nextDelimiter.indexIn(body);
        if (at < 0) {
            return refusal(QStringLiteral("multipart body without a part"));
        }
        at += kLineEnd.size();
    }
    MultipartForm form;
    for (int count = 0;; ++count) {
        at += delimiter.size();
        // "--" right after a delimiter closes the form; this is tested before the part limit, so a
        // form of exactly kMaxParts parts is accepted.
        if (all.sliced(at).startsWith(kClosing)) {
            return form;
        }
        if (count == MultipartForm::kMaxParts) {
            return refusal(QStringLiteral("form has more than %1 parts").arg(MultipartForm::kMaxParts));
        }
        // Whatever follows the delimiter up to its CRLF, such as trailing spaces, is skipped.
        const qsizetype lineEnd = all.indexOf(kLineEnd, at);
        if (lineEnd < 0) {
            return refusal(QStringLiteral("multipart body is cut short"));
        }
        const qsizetype headersStart = lineEnd + kLineEnd.size();
        // An empty header block: the blank line follows the delimiter's at once.
        qsizetype headersEnd = headersStart;
        qsizetype dataStart = headersStart + kLineEnd.size();
        if (!all.sliced(headersStart).startsWith(kLineEnd)) {
            // The search for the blank line is bounded to kMaxHeaderBytes plus its own four bytes,
            // so a part with longer headers is refused instead of being scanned to the body's end.
            const QByteArrayView window =
                all.sliced(headersStart)
                    .first(std::min(all.size() - headersStart,
                                    MultipartForm::kMaxHeaderBytes + kHeadersEnd.size()));
            const qsizetype length = window.indexOf(kHeadersEnd);
            if (length < 0) {
                return refusal(QStringLiteral("form part headers are not understood"));
            }
            headersEnd = headersStart + length;
            dataStart = headersEnd + kHeadersEnd.size();
        }
        // The data ends at the CRLF before the next delimiter, so that CRLF is not part of the
        // data.
        const qsizetype dataEnd = nextDelimiter.indexIn(body, dataStart);
        if (dataEnd < 0) {
            return refusal(QStringLiteral("multipart body is cut short"));
        }
        const PartHeaders headers = readHeaders(all.sliced(headersStart, headersEnd - headersStart));
        // A part without a name is passed over, but it still counts toward kMaxParts.
        if (!headers.name.isEmpty()) {
            if (form.parts.contains(headers.name)) {
                return refusal(QStringLiteral("form has the part %1 twice").arg(headers.name));
            }
            form.parts.insert(headers.name, {headers.fileName, headers.contentType,
                                             all.sliced(dataStart, dataEnd - dataStart)});
        }
        // Moves past the CRLF, leaving at on the next delimiter's dashes for the top of the loop.
        at = dataEnd + kLineEnd.size();
    }
}

} // namespace demo
