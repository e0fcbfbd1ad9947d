/*
 * Formats and reads dates by pattern. The constructor splits the pattern once into fields, each
 * either a run of one letter with its length or a literal text, and stringFromDate and
 * dateFromString both walk that list in order. Output is in local time, with the system locale's
 * month, weekday and AM/PM names. Reading accepts numeric fields only and gives an invalid
 * QDateTime at the first mismatch.
 */
#include "platform/foundation/date_format.h"

#include <QLocale>
#include <QTimeZone>
#include <cmath>

namespace foundation {

namespace {

// Zero-pads to at least `width` digits without cutting longer numbers, so padded(123, 2) gives
// 123.
QString padded(qint64 number, int width) {
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

bool isPatternLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

DateFormatter::DateFormatter(QString pattern)
    : _fields(parse(pattern)) {}

// Literal characters gather in `literal` and become one field when a letter run starts or the
// pattern ends, so quoted text and plain punctuation side by side make a single field. A run of
// one repeated letter is one field: yyyy gives y with count 4.
QList<DateFormatter::Field> DateFormatter::parse(const QString& pattern) {
    QList<Field> fields;
    QString literal;
    const auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            fields.append({QChar(), 0, literal});
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Two quotes outside a quoted part stand for one quote character.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                literal.append(u'\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < pattern.size()) {
                if (pattern.at(i) == u'\'') {
                    // Inside quotes, a doubled quote is a quote character and a single one ends
                    // the part; an unclosed quote runs to the end of the pattern.
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                        literal.append(u'\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal.append(pattern.at(i++));
            }
            continue;
        }
        if (!isPatternLetter(c)) {
            literal.append(c);
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < pattern.size() && pattern.at(end) == c) {
            ++end;
        }
        flushLiteral();
        fields.append({c, static_cast<int>(end - i), {}});
        i = end;
    }
    flushLiteral();
    return fields;
}

QString DateFormatter::stringFromDate(const QDateTime& date) const {
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    const QLocale locale = QLocale::system();
    QString out;
    for (const Field& field : _fields) {
        const int n = field.count;
        switch (field.letter.unicode()) {
        case 0:
            out += field.literal;
            break;
        case u'y':
            // yy keeps year % 100, two digits; any other count pads the full year.
            out += n == 2 ? padded(day.year() % 100, 2) : padded(day.year(), n);
            break;
        case u'M':
            if (n >= 4) {
                out += locale.monthName(day.month(), QLocale::LongFormat);
            } else if (n == 3) {
                out += locale.monthName(day.month(), QLocale::ShortFormat);
            } else {
                out += padded(day.month(), n);
            }
            break;
        case u'd':
            out += padded(day.day(), n);
            break;
        case u'E':
            out += locale.dayName(day.dayOfWeek(), n >= 4 ? QLocale::LongFormat : QLocale::ShortFormat);
            break;
        case u'H':
            out += padded(time.hour(), n);
            break;
        case u'h':
            // Hours 0 and 12 both show as 12; hour 15 shows as 3.
            out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, n);
            break;
        case u'm':
            out += padded(time.minute(), n);
            break;
        case u's':
            out += padded(time.second(), n);
            break;
        case u'S':
            // The milliseconds as three digits, then cut or zero-filled to n: 45 ms gives 04 for
            // SS and 0450 for SSSS.
            out += padded(time.msec(), 3).left(n).leftJustified(n, QLatin1Char('0'));
            break;
        case u'a':
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            break;
        default:
            // Any other letter is copied as it stands, n times.
            out += QString(n, field.letter);
            break;
        }
    }
    return out;
}

QDateTime DateFormatter::dateFromString(const QString& text) const {
    int year = 1970;
    int month = 1;
    int dayOfMonth = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    qsizetype at = 0;
    for (const Field& field : _fields) {
        if (field.letter.isNull()) {
            if (!text.mid(at).startsWith(field.literal)) {
                return {};
            }
            at += field.literal.size();
            continue;
        }
        qsizetype end = at;
        // Years and runs of three or more letters may take up to 9 digits; any other field takes
        // its count but at least 2, so d reads 7 or 17 and stops before a third digit.
        const qsizetype maxDigits = field.count >= 3 || field.letter == u'y' ? 9 : std::max(field.count, 2);
        while (end < text.size() && end - at < maxDigits && text.at(end).isDigit()) {
            ++end;
        }
        bool ok = false;
        // Where no digit stands, the empty text fails toInt and the whole text is rejected.
        const int number = text.mid(at, end - at).toInt(&ok);
        if (!ok) {
            return {};
        }
        at = end;
        switch (field.letter.unicode()) {
        case u'y':
            year = number;
            break;
        case u'M':
            month = number;
            break;
        case u'd':
            dayOfMonth = number;
            break;
        case u'H':
            hour = number;
            break;
        case u'm':
            minute = number;
            break;
        case u's':
            second = number;
            break;
        // Letters with no numeric meaning here, such as S, a, E or h, reject the text.
        default:
            return {};
        }
    }
    // Text left over after the last field is a mismatch too.
    if (at != text.size()) {
        return {};
    }
    // Fields not in the pattern keep 1970, 1, 1 and midnight; QDate and QTime refuse values out of
    // range, such as month 13 or hour 24.
    const QDate day(year, month, dayOfMonth);
    const QTime time(hour, minute, second);
    if (!day.isValid() || !time.isValid()) {
        return {};
    }
    return QDateTime(day, time);
}

QDateTime DateFormatter::dateWithTimeIntervalSince1970(double seconds) {
    // Rounds to the nearest millisecond: 1.5 seconds becomes 1500 ms.
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(seconds * 1000.0))).toLocalTime();
}

} // namespace foundation
