#pragma once

#include <QDateTime>
#include <QString>

namespace foundation {

// Dates formatted with the platform's pattern letters in the device's time zone:
// y (yyyy: calendar year, yy: two digits), M (M, MM; MMM and MMMM month names), d, H (0-23),
// h (12-hour, 1-12), m, s, S (fraction), a (AM/PM mark), E (weekday name). Text between single
// quotes is literal ('' is one quote); any other character is copied.
class DateFormatter {
public:
    explicit DateFormatter(QString pattern);

    [[nodiscard]] QString stringFromDate(const QDateTime& date) const;
    // The date of a text written with only numeric fields (y, M, d, H, m, s) and literals,
    // read in the device's time zone; an invalid QDateTime when the text does not match.
    [[nodiscard]] QDateTime dateFromString(const QString& text) const;

    // The local date of seconds since 1970.
    [[nodiscard]] static QDateTime dateWithTimeIntervalSince1970(double seconds);

private:
    struct Field {
        QChar letter;
        int count;
        QString literal;
    };
    [[nodiscard]] static QList<Field> parse(const QString& pattern);

    QList<Field> _fields;
};

} // namespace foundation
