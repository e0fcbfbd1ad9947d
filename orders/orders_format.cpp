/*
 * Turns a seconds-since-1970 value into date text to the minute.
 */
#include "orders/orders_format.h"

#include "platform/foundation/date_format.h"
#include "platform/foundation/values.h"

namespace OrdersFormat {

QString minuteOf(const QVariant& seconds) {
    // A null value gives an empty string, and no time is formatted.
    if (foundation::isNull(seconds)) {
        return {};
    }
    const foundation::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm"));
    return formatter.stringFromDate(
        foundation::DateFormatter::dateWithTimeIntervalSince1970(foundation::doubleValue(seconds)));
}

} // namespace OrdersFormat
