#include "platform/foundation/json.h"
#include "platform/foundation/values.h"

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
    for (const auto& c : cases) {
        EXPECT_EQ(integerValue(c.value), c.expected) << c.value.toString().toStdString();
    }
}

TEST(ValuesTest, DoubleAndBoolValue) {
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
        EXPECT_EQ(textOf(c.value), QString::fromUtf8(c.expected));
    }
}

TEST(ValuesTest, ContainersOfTheWrongTypeReadEmpty) {
    EXPECT_TRUE(mapValue(QVariantList{1}).isEmpty());
    EXPECT_TRUE(mapValue(QStringLiteral("x")).isEmpty());
    EXPECT_TRUE(listValue(QVariantMap{{"a", 1}}).isEmpty());
    EXPECT_TRUE(listValue(QVariant::fromValue(nullptr)).isEmpty());
    EXPECT_EQ(mapValue(QVariantMap{{"a", 1}}).value("a"), 1);
    EXPECT_EQ(listValue(QVariantList{1, 2}).size(), 2);
}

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
        if (c.expected.isValid()) {
            ASSERT_TRUE(result.value.has_value());
            EXPECT_EQ(*result.value, c.expected);
            EXPECT_TRUE(result.errorDescription.isEmpty());
        } else {
            EXPECT_FALSE(result.value.has_value());
            EXPECT_FALSE(result.errorDescription.isEmpty());
        }
    }
}

} // namespace
