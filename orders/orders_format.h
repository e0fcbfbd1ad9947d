#pragma once

#include <QString>
#include <QVariant>

// Texts the order screens build from service values.
namespace OrdersFormat {

// "yyyy-MM-dd HH:mm" of seconds since 1970 in the device's time zone; empty when missing.
[[nodiscard]] QString minuteOf(const QVariant& seconds);

} // namespace OrdersFormat
