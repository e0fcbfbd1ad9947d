#include "merchants/business_detail_view_controller.h"

#include "platform/foundation/values.h"

BusinessDetailViewController::BusinessDetailViewController()
    : InterimDetailScreen(QStringLiteral("商家详情")) {}

QStringList BusinessDetailViewController::lines() const {
    QStringList lines;
    for (const char* key : {"shop_name", "address", "tel"}) {
        const QString line = foundation::textOf(_businessInfoDict.value(QLatin1String(key))).trimmed();
        if (!line.isEmpty()) {
            lines.append(line);
        }
    }
    return lines;
}
