/*
 * Checks the loose QVariant readers (integer, double, bool, text, map and list) and decodeJson.
 * For decodeJson it covers which texts are accepted, that containers match what QJsonDocument
 * makes of the same text, how bad characters become U+FFFD without losing the rest of the reply,
 * and where the nesting limit lies. Each test runs a table of cases and tags any failure with its
 * input.
 */
#include "platform/foundation/json.h"
#include "platform/foundation/values.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using namespace foundation;

TEST(ValuesTest, IntegerValue) {
    const struct {
        QVariant value;
        qlonglong expected;
    } cases[] = {
        {10000, 10000},
        {QStringLiteral("10000"), 10000},
        {QStringLiteral(" -12abc"), -12},
        {QStringLiteral("abc"), 0},
        {12.9, 12},
        {-12.9, -12},
        {true, 1},
        {QVariant(), 0},
        {QVariant::fromValue(nullptr), 0},
        {QVariantMap{{"a", 1}}, 0},
        {QStringLiteral("12.7"), 12},
        {QStringLiteral(""), 0},
    };
    // integerValue reads a leading number after whitespace and stops at the first non-digit, so "
    // -12abc" gives -12 and "12.7" gives 12. Doubles are truncated toward zero (-12.9 gives -12).
    // Maps, null, invalid values and unreadable texts give 0.
    for (const auto& c : cases) {
        EXPECT_EQ(integerValue(c.value), c.expected) << c.value.toString().toStdString();
    }
}

TEST(ValuesTest, DoubleAndBoolValue) {
    // The fraction of a large timestamp held in a string survives the conversion to double. A list
    // reads as 0.0.
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("1418365200.5")), 1418365200.5);
    EXPECT_DOUBLE_EQ(doubleValue(QStringLiteral("12345")), 12345.0);
    EXPECT_DOUBLE_EQ(doubleValue(QVariantList{}), 0.0);
    const struct {
        QVariant value;
        bool expected;
    } cases[] = {
        {1, true},
        {0, false},
        {QStringLiteral("1"), true},
        {QStringLiteral("0"), false},
        {QStringLiteral("true"), true},
        {QStringLiteral("YES"), true},
        {QStringLiteral("no"), false},
        {true, true},
        {QVariant(), false},
        {0.5, true},
    };
    // Any non-zero number reads as true, so 0.5 is true. Words are matched without regard to case,
    // so "YES" is true and "no" is false.
    for (const auto& c : cases) {
        EXPECT_EQ(boolValue(c.value), c.expected) << c.value.toString().toStdString();
    }
}

TEST(ValuesTest, TextAsAFormatWritesIt) {
    const struct {
        QVariant value;
        const char* expected;
    } cases[] = {
        {9.9, "9.9"},
        {12, "12"},
        {12.0, "12"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {100000.0, "100000"},
        {12345678.9, "12345678.9"},
        {1e21, "1000000000000000000000"},
        {0.00001, "0.00001"},
        {-250000.0, "-250000"},
        {qlonglong(1418365200123), "1418365200123"},
        {QStringLiteral("江苏"), "江苏"},
        {true, "1"},
        {QVariant(), ""},
        {QVariant::fromValue(nullptr), ""},
        {QVariantList{1, "a"}, "[1,\"a\"]"},
    };
    for (const auto& c : cases) {
        // Numbers are written in their shortest round-trip form and without an exponent: 12.0
        // gives "12", 1e21 gives 22 digits, and 0.00001 keeps its decimal form. 0.1 + 0.2 shows
        // all 17 significant digits. true gives "1", null and invalid values give an empty text,
        // and lists are written as compact JSON.
        EXPECT_EQ(textOf(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(ValuesTest, ContainersOfTheWrongTypeReadEmpty) {
    // A container of the wrong kind, or a plain text, reads as empty rather than being converted.
    EXPECT_TRUE(mapValue(QVariantList{1}).isEmpty());
    EXPECT_TRUE(mapValue(QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(listValue(QVariantMap{{"a", 1}}).isEmpty());
    EXPECT_TRUE(listValue(QVariant::fromValue(nullptr)).isEmpty());
    EXPECT_EQ(mapValue(QVariantMap{{"a", 1}}).value("a"), 1);
    EXPECT_EQ(listValue(QVariantList{1, 2}).size(), 2);
}

// Any top-level JSON value is accepted, including a bare string, a number or null. Empty input,
// whitespace alone, two values, reversed brackets, trailing text and HTML are all refused.
TEST(JsonTest, DecodesAnyTopLevelValueAndRefusesTheRest) {
    const struct {
        QByteArray text;
        QVariant expected; // invalid: a failure
    } cases[] = {
        {R"({"status":10000,"price":9.9,"ok":true,"none":null})",
         QVariantMap{
             {"status", 10000}, {"price", 9.9}, {"ok", true}, {"none", QVariant::fromValue(nullptr)}}},
        {"[]", QVariantList{}},
        {R"( "abc" )", QStringLiteral("abc")},
        {"42", 42},
        {"null", QVariant::fromValue(nullptr)},
        {"", {}},
        {"   ", {}},
        {"1,2", {}},
        {"][", {}},
        {"{\"a\":1} x", {}},
        {"<html>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const JsonResult result = decodeJson(c.text);
        // An invalid expected QVariant marks a failure case. The JSON null is expected as a
        // QVariant holding nullptr, which is valid and so counts as a success.
        if (c.expected.isValid()) {
            ASSERT_TRUE(result.value.has_value());
            EXPECT_EQ(*result.value, c.expected);
            EXPECT_TRUE(result.errorDescription.isEmpty());
        } else {
            // A failure has no value and always carries a description, while a success carries an
            // empty description.
            EXPECT_FALSE(result.value.has_value());
            EXPECT_FALSE(result.errorDescription.isEmpty());
        }
    }
}

// 300 short texts four times over, differing in their digits or their length (up to 19 bytes).
QByteArray repeatedShortTexts() {
    QByteArray text = "[";
    for (int i = 0; i < 1200; ++i) {
        // For example, i = 317 gives 317 % 300 = 17 and 17 % 17 = 0, so the text is "17". i = 16
        // gives "16" followed by 16 x's, 18 bytes in all. Each of the 300 texts appears four times
        // in the 1200 entries.
        text += QByteArray(i == 0 ? "" : ",") + '"' + QByteArray::number(i % 300) +
                QByteArray(i % 300 % 17, 'x') + '"';
    }
    return text + "]";
}

// Replies decode to what Qt's own reader makes of them: number types, escapes, nesting, non-ASCII,
// texts that repeat.
TEST(JsonTest, DecodesContainersAsQtsReaderDoes) {
    const QByteArray texts[] = {
        repeatedShortTexts(),
        R"({"product_list":[{"product_id":100001,"name":"限时抢购 \u5546\u54c1 \"1\"","price":9.9,)"
        R"("old_price":"59.00","tags":[],"business":{"buid":7,"shop_name":"小店\n"}}],"has_more":1})",
        R"([0,-0,-1,2147483648,-9223372036854775808,9223372036854775807,9223372036854775808,)"
        R"(18446744073709551616,1e2,1.5E-3,-0.0,0.1,123456789012345678901234567890])",
        R"([true,false,null,"",{},[[[]]],"\/\b\f\r\t","\ud83d\ude00"])",
        R"({"a":{"b":{"c":[1,{"d":"e"}]}}})",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const JsonResult result = decodeJson(text);
        ASSERT_TRUE(result.value.has_value()) << result.errorDescription.toStdString();
        // The reference is Qt's own reader converted to a variant, so integer and double types
        // must match it too, for values such as 2147483648, the qint64 limits, numbers past them,
        // and -0.
        EXPECT_EQ(*result.value, QJsonDocument::fromJson(text).toVariant());
    }
}

// One bad character costs that character, not the reply: an invalid UTF-8 byte and the escape of a
// lone UTF-16 surrogate read as U+FFFD, as push messages do, and the rest of the list stays.
TEST(JsonTest, ABadCharacterInATextBecomesTheReplacementCharacter) {
    const QString bad(QChar(0xFFFD));
    const struct {
        QByteArray name; // as it stands between the quotes
        QString decoded;
    } cases[] = {
        {"\xff", bad},
        {"a\xe4\xb8", "a" + bad + bad},    // cut short
        {"\xed\xa0\x80", bad + bad + bad}, // a surrogate written as UTF-8
        {"\\ud800", bad},                  // a high surrogate alone
        {"\\ud800x", bad + "x"},
        {"\\udbff\\u0041", bad + "A"},        // a high surrogate before another character
        {"\\ud800\\ud83d\\ude00", bad + "😀"}, // before a whole pair
        {"\\udc00", bad},                     // a low surrogate alone
        {"\\ude00\\ud83d", bad + bad},
        {"\\\\ud800", "\\ud800"}, // an escaped backslash: no escape at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // The bad name is spliced into the first of two entries, so the second entry shows that
        // the rest of the reply still decodes.
        const JsonResult result =
            decodeJson(R"({"status":10000,"list":[{"shop_name":")" + c.name + R"("},{"shop_name":"小店"}]})");
        ASSERT_TRUE(result.value.has_value()) << result.errorDescription.toStdString();
        const QVariantList list = result.value->toMap().value("list").toList();
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list.at(0).toMap().value("shop_name").toString(), c.decoded);
        EXPECT_EQ(list.at(1).toMap().value("shop_name").toString(), "小店");
    }
    // A bad byte in a key is replaced in the same way, so the key becomes U+FFFD.
    const JsonResult badKey = decodeJson("{\"\xff\":1,\"b\":2}");
    ASSERT_TRUE(badKey.value.has_value());
    EXPECT_EQ(badKey.value->toMap(), (QVariantMap{{bad, 1}, {"b", 2}}));
}

TEST(JsonTest, RefusesBrokenTextAndDeepNesting) {
    const QByteArray cases[] = {
        QByteArray("[1,\xff]"),                        // not UTF-8 outside a text
        QByteArray("{\"a\":1}\0{", 9),                 // something after a NUL
        QByteArray("[\"a\nb\"]"),                      // a raw control character in a string
        QByteArray("[1e400]"),                         // no double holds it
        QByteArray(1025, '[') + QByteArray(1025, ']'), // deeper than the reader goes
    };
    for (const QByteArray& text : cases) {
        SCOPED_TRACE(text.left(20).toStdString());
        const JsonResult result = decodeJson(text);
        EXPECT_FALSE(result.value.has_value());
        EXPECT_FALSE(result.errorDescription.isEmpty());
    }
    // 1024 nested arrays still decode, so the limit lies between 1024 and 1025 levels.
    EXPECT_TRUE(decodeJson(QByteArray(1024, '[') + QByteArray(1024, ']')).value.has_value());
}

} // namespace
