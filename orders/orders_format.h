#pragma once

#include <QString>
#include <QVariant>

// Texts the order screens build from service values.
namespace OrdersFormat {

// "￥%@元" of a price as it arrived (12.5 -> "￥12.5元"; a text stays as it is).
[[nodiscard]] QString yuan(const QVariant& price);
// "yyyy-MM-dd HH:mm" of seconds since 1970 in the device's time zone; empty when missing.
[[nodiscard]] QString minuteOf(const QVariant& seconds);

} // namespace OrdersFormat
