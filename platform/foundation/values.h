#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace foundation {

// Conversions over decoded server values (QVariant holding a map, list, text, number, bool or
// null). A value of an unexpected type never throws: it reads as 0, "" or an empty container.

// The integer of a number (truncated), a bool, or a text that starts with an optionally signed
// run of digits ("12abc" -> 12); anything else is 0.
[[nodiscard]] qlonglong integerValue(const QVariant& value);
// The double of a number, a bool, or a text that starts with a decimal number; anything else is 0.
[[nodiscard]] double doubleValue(const QVariant& value);
// True for a non-zero number, and for a text whose integer value is non-zero or that starts with
// "Y", "y", "T" or "t".
[[nodiscard]] bool boolValue(const QVariant& value);
// The text a "%@" format writes: texts as they are, integers in decimal, doubles in their shortest
// round-trip digits without exponent (9.9 -> "9.9", 12.0 -> "12", 1e5 -> "100000"), bools as
// "1" or "0", null and missing as "", maps and lists as compact JSON.
[[nodiscard]] QString textOf(const QVariant& value);
// The map or list held by the value; empty when it holds something else.
[[nodiscard]] QVariantMap mapValue(const QVariant& value);
[[nodiscard]] QVariantList listValue(const QVariant& value);
// True for a QVariant that holds a map or a list.
[[nodiscard]] bool isMap(const QVariant& value);
[[nodiscard]] bool isList(const QVariant& value);
// True for a QVariant that holds a number of any width (not a bool, not a text).
[[nodiscard]] bool isNumber(const QVariant& value);
// True for an invalid QVariant and for JSON null.
[[nodiscard]] bool isNull(const QVariant& value);

} // namespace foundation
