#pragma once

#include <QString>
#include <QVariant>

// Texts the order screens build from service values.
namespace OrdersFormat {

// "￥%@元" of a price as it arrived (12.5 -> "￥12.5元"; a text stays as it is).
[[nodiscard]] QString yuan(const QVariant& price);
// An amount in cents as yuan with two decimals (123456 -> "1234.56"; missing -> "0.00").
[[nodiscard]] QString centsAsYuan(const QVariant& cents);
// The decimal text of a number followed by `unit`; empty when the value is missing.
[[nodiscard]] QString textWithUnit(const QVariant& value, const QString& unit);
// "yyyy-MM-dd HH:mm" of seconds since 1970 in the device's time zone; empty when missing.
[[nodiscard]] QString minuteOf(const QVariant& seconds);

} // namespace OrdersFormat
