/*
 * Groups follow-list items into days by comparing the "yyyy-MM-dd" text of each item's `rush_time`
 * with that of the item before it. Row items are handed out as copies whose `rush_time` becomes
 * "HH:mm" text. Header texts compare the day's first start with "now", taken from a clock that is
 * shared process-wide and can be replaced.
 */
#include "goods/concern_calendar_model.h"

#include "platform/foundation/values.h"

namespace {

constexpr auto kDayPattern = "yyyy-MM-dd";
// A 24-hour clock, so that an afternoon sale does not read as a morning one.
constexpr auto kTimePattern = "HH:mm";
constexpr int kCapacity = 10;
constexpr double kSecondsPerDay = 86400;

// A function-local static, so every model instance sees the same clock; it is empty until
// `setClock` fills it.
ConcernCalendarModel::Clock& replacedClock() {
    static ConcernCalendarModel::Clock clock;
    return clock;
}

QDateTime currentDate() {
    const auto& clock = replacedClock();
    // An empty `std::function` falls back to the system time.
    return clock ? clock() : QDateTime::currentDateTime();
}

} // namespace

ConcernCalendarModel::ConcernCalendarModel()
    : _dateFormatter(QLatin1String(kDayPattern))
    , _timeFormatter(QLatin1String(kTimePattern)) {
    // Only a capacity hint; more than ten groups still fit.
    _calendarArray.reserve(kCapacity);
}

void ConcernCalendarModel::setClock(Clock clock) {
    replacedClock() = std::move(clock);
}

double ConcernCalendarModel::rushTimeOf(const QVariant& item) {
    return foundation::doubleValue(foundation::mapValue(item).value(QStringLiteral("rush_time")));
}

QString ConcernCalendarModel::stringRushTimeWithRushTimeInterval(double rushTime) const {
    return _dateFormatter.stringFromDate(foundation::DateFormatter::dateWithTimeIntervalSince1970(rushTime));
}

void ConcernCalendarModel::handleCalendarProductListWithFollowList(const QVariantList& followList) {
    // Groups are appended and never cleared, so a second call adds its groups after those of the
    // first.
    if (followList.isEmpty()) {
        return;
    }
    // Example: items on days A, A, B, A give the groups [A, A], [B], [A]. Only adjacent items are
    // compared.
    DayGroup current{followList.first()};
    for (qsizetype index = 1; index < followList.size(); ++index) {
        const QVariant& item = followList.at(index);
        if (stringRushTimeWithRushTimeInterval(rushTimeOf(item)) !=
            stringRushTimeWithRushTimeInterval(rushTimeOf(followList.at(index - 1)))) {
            _calendarArray.append(current);
            current.clear();
        }
        current.append(item);
    }
    // The last group always holds at least the item that opened it, so no empty group is stored.
    _calendarArray.append(current);
}

int ConcernCalendarModel::numberOfRowsInSection(int section) const {
    return section >= 0 && section < _calendarArray.size() ? int(_calendarArray.at(section).size()) : 0;
}

std::optional<QVariantMap> ConcernCalendarModel::itemForRowInSection(int row, int section) const {
    if (row < 0 || row >= numberOfRowsInSection(section)) {
        return std::nullopt;
    }
    const QVariant& item = _calendarArray.at(section).at(row);
    QVariantMap copy = foundation::mapValue(item);
    // The stored item keeps its numeric `rush_time`; only the returned copy carries the clock-time
    // text.
    copy.insert(QStringLiteral("rush_time"),
                _timeFormatter.stringFromDate(
                    foundation::DateFormatter::dateWithTimeIntervalSince1970(rushTimeOf(item))));
    return copy;
}

std::optional<QVariantMap> ConcernCalendarModel::headerInfoInSection(int section) const {
    if (numberOfRowsInSection(section) == 0) {
        return std::nullopt;
    }
    const double rushTime = rushTimeOf(_calendarArray.at(section).first());
    const QDateTime now = currentDate();
    const double nowSeconds = double(now.toSecsSinceEpoch());
    // Only an exact match to the second counts as running. Example: a start of 1000 reads "正在进行"
    // when now is 1000, and "已经结束" when now is 1001.
    const char* status = rushTime < nowSeconds    ? kEndedStatus
                         : rushTime == nowSeconds ? kRunningStatus
                                                  : kComingStatus;

    const QString day = stringRushTimeWithRushTimeInterval(rushTime);
    QString time = day;
    // A day that is neither today nor yesterday, including any future day, keeps its "yyyy-MM-dd"
    // text.
    if (day == _dateFormatter.stringFromDate(now)) {
        time = QString::fromUtf8(kToday);
    }
    // Yesterday is found by stepping back 86400 seconds from now and formatting that instant's
    // day.
    if (day == stringRushTimeWithRushTimeInterval(nowSeconds - kSecondsPerDay)) {
        time = QString::fromUtf8(kYesterday);
    }
    return QVariantMap{{QStringLiteral("status"), QString::fromUtf8(status)}, {QStringLiteral("time"), time}};
}
