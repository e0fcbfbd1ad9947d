/*
 * Holds every user's delivery addresses in one list, loaded from the fixture's JSON and grown by
 * add; ofUser and countOf filter that list by user id. Ids come from _nextId, which load raises
 * past each id it reads, so add numbers after the highest loaded one. add and modify both finish
 * with takeDefaultFromOthers, so after any write a user has at most one default. load does not, so
 * a fixture that marks two of a user's addresses as default keeps both marks.
 */
#include "demo-service/addresses.h"

#include <algorithm>

namespace demo {

// Fields are checked in the table's order, and only the first overlong one is named. size counts
// UTF-16 units, so a character outside the basic plane counts as two. An absent field is empty and
// always fits. For example, a 31-unit name returns the name label with the number 30.
QString Addresses::overlongField(const Fields& fields) {
    const struct {
        const char* key;
        const char* label;
        qsizetype longest;
    } limits[] = {
        {"name", "收货人姓名", kLongestName},
        {"phone", "联系电话", kLongestPhone},
        {"address", "详细地址", kLongestAddress},
        {"post", "邮政编码", kLongestPost},
    };
    for (const auto& limit : limits) {
        if (fields.value(QLatin1String(limit.key)).size() > limit.longest) {
            return QStringLiteral("%1不能超过%2个字").arg(QString::fromUtf8(limit.label)).arg(limit.longest);
        }
    }
    return {};
}

void Addresses::load(const QJsonArray& addresses) {
    for (const QJsonValue& value : addresses) {
        const QJsonObject address = value.toObject();
        Entry entry{address.value(QStringLiteral("id")).toInteger(),
                    address.value(QStringLiteral("userid")).toInteger(),
                    address.value(QStringLiteral("name")).toString(),
                    address.value(QStringLiteral("phone")).toString(),
                    address.value(QStringLiteral("address")).toString(),
                    address.value(QStringLiteral("post")).toString(),
                    address.value(QStringLiteral("is_default")).toInt() != 0};
        // Loading ids 4 and 9 leaves _nextId at 10 whatever their order.
        _nextId = std::max(_nextId, entry.id + 1);
        _entries.append(entry);
    }
}

QJsonArray Addresses::ofUser(qint64 userId) const {
    QJsonArray list;
    for (const Entry& entry : _entries) {
        if (entry.userId == userId) {
            list.append(QJsonObject{
                {QStringLiteral("id"), entry.id},
                {QStringLiteral("name"), entry.name},
                {QStringLiteral("phone"), entry.phone},
                {QStringLiteral("address"), entry.address},
                {QStringLiteral("post"), entry.post},
                {QStringLiteral("is_default"), entry.isDefault ? 1 : 0},
            });
        }
    }
    return list;
}

qsizetype Addresses::countOf(qint64 userId) const {
    return std::count_if(_entries.cbegin(), _entries.cend(),
                         [userId](const Entry& entry) { return entry.userId == userId; });
}

void Addresses::add(Entry entry) {
    // Any id the caller set is overwritten here.
    entry.id = _nextId++;
    takeDefaultFromOthers(entry);
    _entries.append(entry);
}

bool Addresses::modify(const Entry& entry) {
    // Both id and owner must match, so another user's address with the same id is never found.
    const auto found = std::find_if(_entries.begin(), _entries.end(), [&entry](const Entry& stored) {
        return stored.id == entry.id && stored.userId == entry.userId;
    });
    if (found == _entries.end()) {
        return false;
    }
    *found = entry;
    takeDefaultFromOthers(entry);
    return true;
}

void Addresses::takeDefaultFromOthers(const Entry& entry) {
    if (!entry.isDefault) {
        return;
    }
    for (Entry& other : _entries) {
        // The written entry is skipped, so it keeps its own mark.
        if (other.userId == entry.userId && other.id != entry.id) {
            other.isDefault = false;
        }
    }
}

} // namespace demo
