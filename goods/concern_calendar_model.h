#pragma once

#include "platform/foundation/date_format.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <optional>

// The follow calendar's days: the followed products of one reply grouped by the day of their
// snatch start, in reply order (a day whose products are not next to each other in the reply
// forms two groups), with the texts of each day's header.
class ConcernCalendarModel {
public:
    using DayGroup = QVariantList;
    using Clock = std::function<QDateTime()>;

    static constexpr auto kEndedStatus = "已经结束";
    static constexpr auto kRunningStatus = "正在进行";
    static constexpr auto kComingStatus = "即将开始";
    static constexpr auto kToday = "今天";
    static constexpr auto kYesterday = "昨天";

    ConcernCalendarModel();

    [[nodiscard]] const QList<DayGroup>& calendarArray() const { return _calendarArray; }
    void handleCalendarProductListWithFollowList(const QVariantList& followList);

    // The day text ("yyyy-MM-dd") of a start time in seconds since 1970.
    [[nodiscard]] QString stringRushTimeWithRushTimeInterval(double rushTime) const;
    [[nodiscard]] int numberOfSectionsInConcernCalendar() const { return int(_calendarArray.size()); }
    // 0 for a section outside the groups.
    [[nodiscard]] int numberOfRowsInSection(int section) const;
    // A copy of the item whose `rush_time` is its start's clock time; empty outside the groups.
    [[nodiscard]] std::optional<QVariantMap> itemForRowInSection(int row, int section) const;
    // `status` and `time` of the section's header; empty outside the groups.
    [[nodiscard]] std::optional<QVariantMap> headerInfoInSection(int section) const;

    // The instant the headers compare with; tests replace it, an empty clock restores the system's.
    static void setClock(Clock clock);

private:
    [[nodiscard]] static double rushTimeOf(const QVariant& item);

    QList<DayGroup> _calendarArray;
    foundation::DateFormatter _dateFormatter;
    foundation::DateFormatter _timeFormatter;
};
