/*
 * Checks, through gtest's own printing, that Qt texts, lists of texts and bytes print as quoted,
 * escaped strings, and that a failed comparison's message shows them that way.
 */
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(QtPrintersTest, TextsAndBytesPrintQuotedAndEscaped) {
    const struct {
        const char* what;
        std::string printed;
        std::string expected;
    } cases[] = {
        {"text", ::testing::PrintToString(QStringLiteral("ab")), R"("ab")"},
        {"null text", ::testing::PrintToString(QString()), R"("")"},
        {"quote and line break", ::testing::PrintToString(QStringLiteral("a\"b\n")), R"("a\"b\n")"},
        {"Chinese", ::testing::PrintToString(QStringLiteral("付")),
         "\"\\xE4\\xBB\\x98\"\n    As Text: \"付\""},
        {"text list", ::testing::PrintToString(QStringList{QStringLiteral("a"), QString()}),
         R"({ "a", "" })"},
        {"bytes with a zero", ::testing::PrintToString(QByteArray("a\0b", 3)), R"("a\0b")"},
        {"null bytes", ::testing::PrintToString(QByteArray()), R"("")"},
    };
    for (const auto& c : cases) {
        // Every case runs in the same loop, so the trace names the case that failed.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.printed, c.expected);
    }
}

TEST(QtPrintersTest, AFailedComparisonShowsBothTexts) {
    // Non-ASCII text makes gtest add an "As Text" line after the escaped bytes; the byte array,
    // being plain ASCII, shows only its quoted "Which is" line.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("现价"), QStringLiteral("原价")), "As Text: \"原价\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QByteArray("sent"), QByteArray()), "Which is: \"sent\"");
}

} // namespace
