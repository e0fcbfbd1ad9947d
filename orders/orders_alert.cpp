/*
 * Shows a one-button alert with the fixed title and the given message.
 */
#include "orders/orders_alert.h"

#include "platform/ui/controls/alert_view.h"

namespace OrdersAlert {

void show(const QString& message) {
    (new ui::AlertView(QStringLiteral("提示"), message, nullptr, QStringLiteral("确定")))->show();
}

} // namespace OrdersAlert
