#include "platform/foundation/json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace foundation {

namespace {

bool startsAsContainer(const QByteArray& bytes) {
    for (const char c : bytes) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            continue;
        }
        return c == '{' || c == '[';
    }
    return false;
}

JsonResult failure(const QString& why) {
    return {
        std::nullopt,
        QStringLiteral("The data couldn't be read because it isn't in the correct format. (%1)").arg(why)};
}

} // namespace

JsonResult decodeJson(const QByteArray& bytes) {
    if (bytes.trimmed().isEmpty()) {
        return failure(QStringLiteral("no value"));
    }
    QJsonParseError error{};
    if (startsAsContainer(bytes)) {
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError) {
            return failure(error.errorString());
        }
        return {document.toVariant(), {}};
    }
    // The parser only takes objects and arrays at the top: read a bare value as the one element
    // of an array.
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + bytes + ']', &error);
    if (error.error != QJsonParseError::NoError || wrapped.array().size() != 1) {
        return failure(error.error != QJsonParseError::NoError ? error.errorString()
                                                               : QStringLiteral("garbage"));
    }
    return {wrapped.array().first().toVariant(), {}};
}

} // namespace foundation
