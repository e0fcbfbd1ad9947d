#pragma once

#include <QString>
#include <QVariant>

// Texts the order screens build from service values.
namespace OrdersFormat {

// The decimal text of a number followed by `unit`; empty when the value is missing.
[[nodiscard]] QString textWithUnit(const QVariant& value, const QString& unit);
// "yyyy-MM-dd HH:mm" of seconds since 1970 in the device's time zone; empty when missing.
[[nodiscard]] QString minuteOf(const QVariant& seconds);

} // namespace OrdersFormat
