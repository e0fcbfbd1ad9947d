/*
 * Checks that BoundedPage::from keeps and closes elements whose end tags HTML lets a page leave
 * out. It also checks that nesting is cut at the depth limits and that long words get
 * zero-width-space (U+200B) breaks. Text must be cut near kMaximumTextCharacters, and scripts,
 * comments, link and base elements must be dropped while styles stay. The tests feed in built
 * strings and then count tags or compare the exact output.
 */
#include "platform/ui/lists/bounded_page.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using ui::BoundedPage;

namespace {

// Concatenates `times` copies of `part`. Zero or negative `times` gives an empty string.
QString repeated(const QString& part, int times) {
    QString all;
    for (int i = 0; i < times; ++i) {
        all += part;
    }
    return all;
}

} // namespace

// Pages as services write them, end tags left out where HTML allows it, keep every element: only
// what is nested deeper than a real page goes.
TEST(BoundedPageTest, KeepsTheElementsOfARealPageWhateverEndTagsItLeavesOut) {
    const struct {
        const char* name;
        QString html;
        QString element;
        int count;
    } pages[] = {
        {"paragraphs without end tags", repeated("<p>凭商品领取码到店领取", 500), "<p>", 500},
        {"list items without end tags", "<ul>" + repeated("<li>毛肚", 300) + "</ul>", "<li>", 300},
        {"table rows and cells without end tags", "<table>" + repeated("<tr><td>甲<td>乙", 300) + "</table>",
         "<td>", 600},
        {"definitions without end tags", "<dl>" + repeated("<dt>须知<dd>过期作废", 200) + "</dl>", "<dd>",
         200},
        {"tables three deep", repeated("<table><tr><td>", 3) + "底" + repeated("</td></tr></table>", 3),
         "<table>", 3},
        {"lists three deep", repeated("<ul><li>", 3) + "底" + repeated("</li></ul>", 3), "<ul>", 3},
        {"tables too deep", repeated("<table><tr><td>", 50) + "底", "<table>",
         BoundedPage::kMaximumTableDepth},
        {"lists too deep", repeated("<ol><li>", 50) + "底", "<ol>", BoundedPage::kMaximumListDepth},
        {"blocks too deep", repeated("<div>", 500) + "底", "<div>", BoundedPage::kMaximumDepth},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const QString bounded = BoundedPage::from(page.html);
        EXPECT_EQ(bounded.count(page.element), page.count);
        // Every element kept is closed.
        const QString end = "</" + page.element.mid(1);
        EXPECT_EQ(bounded.count(end), page.count);
    }
}

TEST(BoundedPageTest, BreaksLongWordsOnlyAndBoundsTheText) {
    const QString word(1000, u'a');
    const QString bounded = BoundedPage::from(
        QString("<p>" + word + " short words, 中文的一句话很长很长很长很长很长很长很长很长很长很长</p>"));
    // Takes the paragraph's text and splits it at the zero-width spaces that are inserted into
    // long words.
    const QStringList words = bounded.section("<p>", 1).section("</p>", 0, 0).split(QChar(0x200B));
    // The 1000-letter word is cut every kWordCharacters. Integer division gives the number of full
    // chunks, and the last part holds any remainder followed by the rest of the sentence.
    EXPECT_EQ(words.size(), 1000 / BoundedPage::kWordCharacters + 1);
    for (const QString& part : words.mid(0, words.size() - 1)) {
        EXPECT_EQ(part.size(), BoundedPage::kWordCharacters);
    }
    // The short words and the unspaced Chinese run that follow come through with no inserted
    // breaks.
    EXPECT_TRUE(words.last().endsWith(
        QStringLiteral(" short words, 中文的一句话很长很长很长很长很长很长很长很长很长很长")));

    QString entities = BoundedPage::from(repeated("&amp;", 30));
    // With the breaks removed, the 30 entities read exactly as given.
    EXPECT_EQ(entities.remove(QChar(0x200B)), repeated("&amp;", 30));

    const QString truncated =
        BoundedPage::from(QString("<p>" + repeated("凭码领取。", 100'000) + "</p><p>后面</p>"));
    EXPECT_LE(truncated.size(), BoundedPage::kMaximumTextCharacters + 16);
    EXPECT_TRUE(truncated.endsWith("</p>"));
    EXPECT_FALSE(truncated.contains(QStringLiteral("后面")));
}

TEST(BoundedPageTest, DropsScriptsCommentsAndLinksAndKeepsStyles) {
    const QString bounded = BoundedPage::from(
        "<!DOCTYPE html><html><head><link rel=stylesheet href=\"file:///etc/passwd\"><base href=\"file:///\">"
        "<style>p { color: red } a > b {}</style><script>document.write('<p>脚本</p>')</script><script "
        "src=\"x.js\"/></head><body><!-- <p>注释</p> --><p title=\"a > b\">正文</p></body></html>");
    // The doctype, link, base, both scripts and the comment are gone. The '>' inside the style and
    // inside the title attribute do not end a tag.
    EXPECT_EQ(bounded,
              "<html><head><style>p { color: red } a > b {}</style></head><body><p title=\"a > b\">正文</p>"
              "</body></html>");
}
