#pragma once

#include <QString>
#include <QVariant>
#include <optional>

// Prices, amounts and counts from the service as the screens show them. Money shows at most two
// decimals and never a sign of its own. A value that cannot be a price or a count (negative, past
// a sane size, not a number) shows as the empty text, and the screen then shows its format's
// currency sign or unit neither.
namespace MoneyText {

// Past these a value is taken for a fault, not for an amount or a count.
inline constexpr double kLargestYuan = 100'000'000;
inline constexpr double kLargestCount = 100'000'000;

// The price's number in yuan with at most two decimals and no trailing zeros, whatever form it came
// in: 9.9 -> "9.9", 12 -> "12", 12.3456 -> "12.35", "10.00" -> "10".
[[nodiscard]] QString yuanDigits(const QVariant& price);
// The price as "%@" writes it: a text with at most two decimals stays as it is ("9.90"); anything
// else is yuanDigits().
[[nodiscard]] QString yuan(const QVariant& price);
// "￥%@元" with yuan(); empty where yuan() is.
[[nodiscard]] QString yuanWithUnit(const QVariant& price);
// "￥%@元" with yuan() for an amount that can be paid (isPayable); empty for any other, so that no
// amount to pay shows that the screen would refuse.
[[nodiscard]] QString amountToPayWithUnit(const QVariant& price);
// Yuan with two decimals ("%.2f": 12.5 -> "12.50"); a missing value or the empty text is "0.00".
[[nodiscard]] QString twoDecimals(const QVariant& yuan);
// An amount in cents as yuan with two decimals (123456 -> "1234.56"); missing is "0.00".
[[nodiscard]] QString centsAsYuan(const QVariant& cents);
// The decimal text of a whole count from 0 to kLargestCount; empty for anything else.
[[nodiscard]] QString count(const QVariant& count);
// `format` ("%1份", "-%1") filled with one of the texts above; empty for an empty text, so that no
// sign or unit stands alone.
[[nodiscard]] QString inFormat(const char* format, const QString& text);
// True for an amount that can be paid: 0 (a gift given away), or one that shows as at least 0.01,
// at most kLargestYuan.
[[nodiscard]] bool isPayable(const QVariant& price);
// True for an amount in cents that is there and shows as one (what centsAsYuan() shows, but for a
// missing value, which it shows as 0).
[[nodiscard]] bool isAmountInCents(const QVariant& cents);
// An amount in yuan as whole cents (12.5 -> 1250, "9.90" -> 990); nothing for what yuanDigits()
// shows as empty.
[[nodiscard]] std::optional<qlonglong> yuanAsCents(const QVariant& yuan);
// True for a count whose value is a whole number from 1 to kLargestCount, whatever its form: a
// number (2, 2.0) or a text that reads as one, spaces around it allowed (" 2 ", "2.00", "2e0").
[[nodiscard]] bool isPositiveCount(const QVariant& count);

} // namespace MoneyText
