#include "widgets/money_text.h"

#include "platform/foundation/values.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace MoneyText {

namespace {

constexpr int kDecimals = 2;
constexpr double kCentsPerYuan = 100;

// A text in plain decimal notation, without sign, spaces or exponent.
bool isPlainDecimal(const QString& text, bool allowFraction) {
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    return (allowFraction ? decimal : whole).match(text).hasMatch();
}

bool isText(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

// The number a value stands for when it is one from 0 to `largest`: a number, or a text in plain
// decimal notation.
std::optional<double> saneNumber(const QVariant& value, double largest, bool allowFraction = true) {
    std::optional<double> number;
    if (foundation::isNumber(value)) {
        number = value.toDouble();
    } else if (isText(value) && isPlainDecimal(value.toString(), allowFraction)) {
        number = value.toString().toDouble();
    }
    if (!number || !std::isfinite(*number) || *number < 0 || *number > largest) {
        return std::nullopt;
    }
    return number;
}

// The number a value stands for however the service wrote it: a number, or a text that reads as
// one, spaces around it allowed ("2.00", " 2 ", "2e0"); the form itself is not judged.
std::optional<double> numberByValue(const QVariant& value) {
    if (foundation::isNumber(value)) {
        return value.toDouble();
    }
    bool ok = false;
    const double number = isText(value) ? value.toString().trimmed().toDouble(&ok) : 0;
    return ok ? std::optional(number) : std::nullopt;
}

QString withTwoDecimals(double number) {
    return QString::number(number, 'f', kDecimals);
}

// Two decimals of what the value stands for, divided by `divisor`; "0.00" for a missing value.
QString twoDecimalsOf(const QVariant& value, double divisor) {
    if (foundation::isNull(value) || (isText(value) && value.toString().isEmpty())) {
        return withTwoDecimals(0);
    }
    const std::optional<double> number = saneNumber(value, kLargestYuan * divisor);
    return number ? withTwoDecimals(*number / divisor) : QString();
}

} // namespace

QString yuanDigits(const QVariant& price) {
    const std::optional<double> number = saneNumber(price, kLargestYuan);
    if (!number) {
        return {};
    }
    QString digits = withTwoDecimals(*number);
    while (digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }
    if (digits.endsWith(QLatin1Char('.'))) {
        digits.chop(1);
    }
    return digits;
}

QString yuan(const QVariant& price) {
    const QString digits = yuanDigits(price);
    if (!digits.isEmpty() && isText(price) &&
        price.toString().section(QLatin1Char('.'), 1).size() <= kDecimals) {
        return price.toString();
    }
    return digits;
}

QString yuanWithUnit(const QVariant& price) {
    return inFormat("￥%1元", yuan(price));
}

QString amountToPayWithUnit(const QVariant& price) {
    return isPayable(price) ? yuanWithUnit(price) : QString();
}

QString twoDecimals(const QVariant& yuan) {
    return twoDecimalsOf(yuan, 1);
}

QString centsAsYuan(const QVariant& cents) {
    return twoDecimalsOf(cents, kCentsPerYuan);
}

QString count(const QVariant& count) {
    const std::optional<double> number = saneNumber(count, kLargestCount, false);
    if (!number || std::floor(*number) != *number) {
        return {};
    }
    return QString::number(static_cast<qlonglong>(*number));
}

QString inFormat(const char* format, const QString& text) {
    return text.isEmpty() ? QString() : QString::fromUtf8(format).arg(text);
}

// What rounds to nothing at two decimals would be paid while the screen shows "0"; a true 0 pays
// nothing, as a gift given away does.
bool isPayable(const QVariant& price) {
    const std::optional<double> number = saneNumber(price, kLargestYuan);
    return number && (*number == 0 || yuanDigits(price) != QLatin1String("0"));
}

bool isAmountInCents(const QVariant& cents) {
    return saneNumber(cents, kLargestYuan * kCentsPerYuan).has_value();
}

std::optional<qlonglong> yuanAsCents(const QVariant& yuan) {
    const std::optional<double> number = saneNumber(yuan, kLargestYuan);
    if (!number) {
        return std::nullopt;
    }
    return qRound64(*number * kCentsPerYuan);
}

bool isPositiveCount(const QVariant& count) {
    const std::optional<double> number = numberByValue(count);
    return number && *number >= 1 && *number <= kLargestCount && std::floor(*number) == *number;
}

} // namespace MoneyText
