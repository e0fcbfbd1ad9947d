/*
 * Reads loosely typed QVariant values the way the platform's value accessors do: each helper
 * checks the held type first and falls back to 0, false, empty text or an empty container instead
 * of failing. Texts are read through a hand-written numeric prefix scan, so trailing letters are
 * ignored, and textOf picks one fixed rendering per type.
 */
#include "platform/foundation/values.h"

#include <QJsonDocument>
#include <QLocale>

namespace foundation {

namespace {

bool isFloatingPoint(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray;
}

// Leading numeric prefix of a text, after leading white space, the way the platform's
// integerValue/doubleValue read texts.
QString numericPrefix(const QString& text, bool allowFraction) {
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace()) {
        ++i;
    }
    const qsizetype start = i;
    // At most one sign is taken: for "  -12.5kg" with fractions allowed the prefix is "-12.5",
    // while "abc" gives "", which converts to 0.
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        ++i;
    }
    bool seenDot = false;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ++i;
        } else if (allowFraction && c == u'.' && !seenDot) {
            seenDot = true;
            ++i;
        } else {
            break;
        }
    }
    return text.mid(start, i - start);
}

} // namespace

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isMap(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantMap;
}

bool isList(const QVariant& value) {
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList;
}

bool isNull(const QVariant& value) {
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

qlonglong integerValue(const QVariant& value) {
    // Bool comes first because isNumber excludes it; true reads as 1.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (isFloatingPoint(value)) {
        return static_cast<qlonglong>(value.toDouble());
    }
    if (isNumber(value)) {
        return value.toLongLong();
    }
    if (isText(value)) {
        // Fractions are not allowed here, so "3.7" gives 3.
        return numericPrefix(value.toString(), false).toLongLong();
    }
    return 0;
}

double doubleValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? 1 : 0;
    }
    if (isNumber(value)) {
        return value.toDouble();
    }
    if (isText(value)) {
        return numericPrefix(value.toString(), true).toDouble();
    }
    return 0;
}

bool boolValue(const QVariant& value) {
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        // Checked before the number, so "yes" and "True" read true, while "no" and "false" fall
        // through to the integer reading, which is 0.
        if (text.startsWith(u'Y', Qt::CaseInsensitive) || text.startsWith(u'T', Qt::CaseInsensitive)) {
            return true;
        }
        return integerValue(value) != 0;
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    // Any other type, maps and lists included, reads false.
    return isNumber(value) && value.toDouble() != 0;
}

QString textOf(const QVariant& value) {
    if (isNull(value)) {
        return {};
    }
    if (isText(value)) {
        return value.toString();
    }
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (isFloatingPoint(value)) {
        // Fixed notation: amounts such as 100000 must never read "1e+05".
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
    if (isNumber(value)) {
        return value.toString();
    }
    if (isMap(value) || isList(value)) {
        // Maps and lists become compact JSON through Qt's variant conversion.
        return QString::fromUtf8(QJsonDocument::fromVariant(value).toJson(QJsonDocument::Compact));
    }
    return value.toString();
}

QVariantMap mapValue(const QVariant& value) {
    return isMap(value) ? value.toMap() : QVariantMap{};
}

QVariantList listValue(const QVariant& value) {
    return isList(value) ? value.toList() : QVariantList{};
}

} // namespace foundation
