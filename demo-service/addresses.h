#pragma once

#include "demo-service/http.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace demo {

// The delivery addresses of the run, per user: the fixture's plus those added since start. One
// address per user is the default at most: a new default takes the mark from the others.
class Addresses {
public:
    static constexpr qsizetype kMaxPerUser = 20;
    static constexpr qsizetype kLongestName = 30;
    static constexpr qsizetype kLongestPhone = 20;
    static constexpr qsizetype kLongestAddress = 120;
    static constexpr qsizetype kLongestPost = 10;

    struct Entry {
        qint64 id = 0;
        qint64 userId = 0;
        QString name;
        QString phone;
        QString address;
        QString post;
        bool isDefault = false;
    };

    // The refusal text for the first of the fields' name, phone, address and post that is longer
    // than an address may hold, or an empty text when all fit; orders are delivered to them too.
    [[nodiscard]] static QString overlongField(const Fields& fields);

    void load(const QJsonArray& addresses);

    // The user's addresses in the order they were added, as the list reply shows them.
    [[nodiscard]] QJsonArray ofUser(qint64 userId) const;
    [[nodiscard]] qsizetype countOf(qint64 userId) const;
    // Adds the address under a fresh id.
    void add(Entry entry);
    // Replaces the user's address of that id; false when the user has none with that id.
    bool modify(const Entry& entry);

private:
    void takeDefaultFromOthers(const Entry& entry);

    QList<Entry> _entries;
    qint64 _nextId = 1;
};

} // namespace demo
