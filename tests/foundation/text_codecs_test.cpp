/*
 * Checks the text helpers against fixed vectors: legacy URL escaping with and without kept
 * escapes, path-segment escaping, percent-decoding that refuses broken input, and MD5 and Base64
 * output.
 */
#include "platform/foundation/digest.h"
#include "platform/foundation/url_escaping.h"

#include <gtest/gtest.h>

namespace {

using namespace foundation;

TEST(UrlEscapingTest, LegacyEscapingKeepsReservedCharactersAndEscapesTheRest) {
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"http://h:8080/custom/v1/a?b=c&d=e", "http://h:8080/custom/v1/a?b=c&d=e"},
        {"a b", "a%20b"},
        {"商品", "%E5%95%86%E5%93%81"},
        {"100%", "100%25"},
        {"%20", "%2520"},
        {"\"<>\\^`{|}#[]", "%22%3C%3E%5C%5E%60%7B%7C%7D%23%5B%5D"},
        {"-_.!~*'();/?:@&=+$,", "-_.!~*'();/?:@&=+$,"},
        {"AZaz09", "AZaz09"},
        {"\t\n", "%09%0A"},
    };
    // By default even an existing escape is escaped again, because '%' itself becomes "%25": "%20"
    // turns into "%2520". Reserved and unreserved characters pass through unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(legacyEscapedUrl(QString::fromUtf8(c.text)), QString::fromUtf8(c.escaped)) << c.text;
    }
    // With ExistingEscapes::Keep a well-formed "%20" stays as it is. "%2" lacks a second hex
    // digit, so its '%' is still escaped, which gives "%252" at the end.
    EXPECT_EQ(legacyEscapedUrl(QStringLiteral("/a%20b c%2"), ExistingEscapes::Keep),
              QStringLiteral("/a%20b%20c%252"));
}

TEST(UrlEscapingTest, PathSegmentEscapingLeavesOnlyUnreservedCharacters) {
    EXPECT_EQ(escapedPathSegment(QStringLiteral("42")), QStringLiteral("42"));
    EXPECT_EQ(escapedPathSegment(QStringLiteral("a/b?c#d%e f")), QStringLiteral("a%2Fb%3Fc%23d%25e%20f"));
    // Dots are unreserved, so ".." passes unchanged, while '/', '?', '#', '%' and space are all
    // escaped.
    EXPECT_EQ(escapedPathSegment(QStringLiteral("..")), QStringLiteral(".."));
}

TEST(UrlEscapingTest, RemovingPercentEncodingAnswersNothingForBrokenEscapes) {
    const struct {
        const char* text;
        std::optional<QString> removed;
    } cases[] = {
        {"", QString()},
        {"商品 a+b", QString::fromUtf8("商品 a+b")},
        {"%E5%95%86%e5%93%81%20%25", QString::fromUtf8("商品 %")},
        {"100%", std::nullopt},
        {"100%满意", std::nullopt},
        {"%2", std::nullopt},
        {"%zz", std::nullopt},
        {"%FF%FE", std::nullopt},
        {"%E5%95", std::nullopt},
    };
    // An empty input gives a present, empty QString rather than nullopt. A lone '%', a '%' before
    // a non-ASCII character, non-hex digits, bytes that are not UTF-8 and a cut-short UTF-8
    // sequence all give nullopt.
    for (const auto& c : cases) {
        EXPECT_EQ(removingPercentEncoding(QString::fromUtf8(c.text)), c.removed) << c.text;
    }
    // Legacy escaping followed by removal gives back the original text, including the literal '%'
    // and the full-width punctuation.
    EXPECT_EQ(removingPercentEncoding(legacyEscapedUrl(QString::fromUtf8("好吃 100%！"))),
              QString::fromUtf8("好吃 100%！"));
}

TEST(DigestTest, Md5AndBase64Vectors) {
    EXPECT_EQ(md5Hex(QByteArray()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(md5Hex(QStringLiteral("abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(md5Hex(QStringLiteral("中文")), QStringLiteral("a7bac2239fcdcb3a067903d8077c4a07"));
    EXPECT_EQ(base64Encoded(QByteArray()), QString());
    EXPECT_EQ(base64Encoded("f"), QStringLiteral("Zg=="));
    EXPECT_EQ(base64Encoded("foobar"), QStringLiteral("Zm9vYmFy"));
    // 100 bytes encode to 136 characters, which is past the usual MIME line length, yet no line
    // break is inserted.
    EXPECT_EQ(base64Encoded(QByteArray(100, '\xff')).contains(u'\n'), false);
    // Uses the standard alphabet. 0xFB 0xFF splits into the six-bit groups 62, 63 and 60, which
    // encode as '+', '/' and '8', followed by one '=' of padding.
    EXPECT_EQ(base64Encoded("\xfb\xff"), QStringLiteral("+/8="));
}

} // namespace
