#pragma once

#include <QString>

// The order screens' alert: "提示", the message, "确定".
namespace OrdersAlert {

void show(const QString& message);

} // namespace OrdersAlert
