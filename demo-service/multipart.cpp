#include "demo-service/multipart.h"

#include <QRegularExpression>

namespace demo {

namespace {

QByteArray boundaryOf(const QByteArray& contentType) {
    static const QRegularExpression pattern(QStringLiteral("boundary=\"?([^\";]+)\"?"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

QString dispositionValue(const QByteArray& headers, const char* key) {
    const QRegularExpression pattern(QStringLiteral("[; ]%1=\"([^\"]*)\"").arg(QLatin1String(key)),
                                     QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(QString::fromUtf8(headers));
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray headerValue(const QByteArray& headers, const QByteArray& name) {
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name) {
            return line.mid(colon + 1).trimmed();
        }
    }
    return {};
}

} // namespace

QHash<QString, FormPart> parseMultipart(const QByteArray& contentType, const QByteArray& body) {
    QHash<QString, FormPart> parts;
    if (!contentType.toLower().startsWith("multipart/form-data")) {
        return parts;
    }
    const QByteArray boundary = boundaryOf(contentType);
    if (boundary.isEmpty()) {
        return parts;
    }
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (body.mid(at, 2) == "--") {
            break;
        }
        const qsizetype headersStart = body.indexOf("\r\n", at);
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", at);
        const qsizetype next = body.indexOf(QByteArray("\r\n" + delimiter), headersEnd < 0 ? at : headersEnd);
        if (headersStart < 0 || headersEnd < 0 || next < 0) {
            return {};
        }
        const QByteArray headers = body.mid(headersStart + 2, headersEnd - headersStart - 2);
        const QString name = dispositionValue(headers, "name");
        if (!name.isEmpty()) {
            parts.insert(name, {dispositionValue(headers, "filename"), headerValue(headers, "content-type"),
                                body.mid(headersEnd + 4, next - headersEnd - 4)});
        }
        at = next + 2;
        at = body.indexOf(delimiter, at);
    }
    return parts;
}

} // namespace demo
