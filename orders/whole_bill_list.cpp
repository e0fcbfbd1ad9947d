/*
 * Answers the order list's section and row questions straight from the array it was given,
 * converting the order map and its detail list again on every call. Bad section indexes are caught
 * in order(), and bad row indexes in contentOfRowInSection(), so callers get empty maps and lists
 * instead.
 */
#include "orders/whole_bill_list.h"

#include "platform/foundation/date_format.h"
#include "platform/foundation/values.h"

#include <QHash>

namespace {

const QString kDetail = QStringLiteral("detail");

} // namespace

WholeBillList::WholeBillList(QVariantList orderArray)
    : _orderArray(std::move(orderArray)) {}

int WholeBillList::numberOfSections() const {
    return int(_orderArray.size());
}

QVariantMap WholeBillList::order(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    return foundation::mapValue(_orderArray.at(section));
}

QVariantList WholeBillList::items(int section) const {
    // order() gives an empty map for a section outside the array, so such a section yields no
    // items and therefore zero rows.
    return foundation::listValue(order(section).value(kDetail));
}

int WholeBillList::numberOfRowsInSection(int section) const {
    return int(items(section).size());
}

QVariantMap WholeBillList::contentOfRowInSection(int row, int section) const {
    const QVariantList rows = items(section);
    if (row < 0 || row >= rows.size()) {
        return {};
    }
    return foundation::mapValue(rows.at(row));
}

QVariantMap WholeBillList::sectionInfoAtIndex(int section) const {
    if (section < 0 || section >= numberOfSections()) {
        return {};
    }
    const QVariantMap order = this->order(section);
    QVariantMap info;
    // These ten text fields, together with three dates and the status label, make the fourteen
    // header fields. Each key is inserted even when the order lacks it, holding whatever textOf
    // makes of an absent value.
    for (const char* key : {"orderid", "buid", "subject", "price", "content", "name", "phone", "address",
                            "post", "shop_name"}) {
        info.insert(QLatin1String(key), foundation::textOf(order.value(QLatin1String(key))));
    }
    for (const char* key : {"pay_at", "created_at", "updated_at"}) {
        // The order's timestamps are read as numbers and passed to dateWithTimeIntervalSince1970.
        info.insert(QLatin1String(key), foundation::DateFormatter::dateWithTimeIntervalSince1970(
                                            foundation::doubleValue(order.value(QLatin1String(key)))));
    }
    // The status code is looked up again through payStateOfSection and turned into its label.
    info.insert(QStringLiteral("status"), statusLabel(payStateOfSection(section)));
    return info;
}

qint64 WholeBillList::payStateOfSection(int section) const {
    return foundation::integerValue(order(section).value(QStringLiteral("status")));
}

QString WholeBillList::statusLabel(qint64 status) {
    static const QHash<qint64, QString> labels{
        {50001, QStringLiteral("等待付款")}, {50002, QStringLiteral("已付款")},
        {50003, QStringLiteral("正在配货")}, {50006, QStringLiteral("等待自取")},
        {50007, QStringLiteral("已完成")},
    };
    // Any code outside the five listed, 50004 for example, gives an empty QString, which is
    // QHash::value's default.
    return labels.value(status);
}
