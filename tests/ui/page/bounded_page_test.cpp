#include "platform/ui/page/bounded_page.h"

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <stop_token>

using ui::BoundedPage;

namespace {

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
        {"blocks among elements that hold nothing",
         repeated("<div><input type=\"text\"><wbr><embed src=\"x\"><source src=\"y\">", 20) + "底", "<div>",
         20},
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
    const QString word(1010, u'a');
    const QString bounded = BoundedPage::from(
        QString("<p>" + word + " short words, 中文的一句话很长很长很长很长很长很长很长很长很长很长</p>"));
    const QStringList words = bounded.section("<p>", 1).section("</p>", 0, 0).split(QChar(0x200B));
    EXPECT_EQ(words.size(), 1010 / BoundedPage::kWordCharacters + 1);
    for (const QString& part : words.mid(0, words.size() - 1)) {
        EXPECT_EQ(part.size(), BoundedPage::kWordCharacters);
    }
    EXPECT_TRUE(words.last().endsWith(
        QStringLiteral(" short words, 中文的一句话很长很长很长很长很长很长很长很长很长很长")));

    QString entities = BoundedPage::from(repeated("&amp;", 30));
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
    EXPECT_EQ(bounded, "<html><head><style>p{color:red}</style></head><body><p title=\"a &gt; b\">正文</p>"
                       "</body></html>");
}

// Past the kept depth, deeper tags go but pictures and line breaks stay, and the cells of a table left
// out stay apart: a space between cells, a line per row. Past a row's cells the rest of its table runs
// on after it, its cells apart.
TEST(BoundedPageTest, KeepsPicturesLineBreaksAndCellSeparationsPastItsBounds) {
    const QString layoutTables = repeated("<div>", 6) + repeated("<table><tbody><tr><td>", 4) +
                                 repeated("<span>", 12) + "图<img src=\"/a.png\">下<br>行";
    const QString kept = BoundedPage::from(layoutTables);
    EXPECT_TRUE(kept.contains("<img src=\"/a.png\">"));
    EXPECT_TRUE(kept.contains("<br>"));

    const QString table =
        "<table><tr><td>颜色</td><td>红色</td></tr><tr><td>尺码</td><td>XL</td></tr></table>";
    const QString wide = "<table><tr>" + repeated("<td>格</td>", 100) + "<td>末</td></tr></table>";
    const struct {
        const char* name;
        QString html;
        QStringList lines;
    } pages[] = {
        {"a table nested past the table depth",
         repeated("<table><tr><td>", 5) + table,
         {"颜色 红色", "尺码 XL"}},
        {"a table nested past the depth", repeated("<div>", 30) + table, {"颜色 红色", "尺码 XL"}},
        {"a row of 101 cells",
         wide,
         {"格" + repeated(" 格", 100 - BoundedPage::kMaximumRowCells - 1) + " 末"}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        QTextDocument document;
        document.setHtml(BoundedPage::from(page.html));
        const QString text = document.toPlainText();
        for (const QString& line : page.lines) {
            EXPECT_TRUE(text.contains(line)) << text.toStdString();
        }
    }
    EXPECT_EQ(BoundedPage::from(wide).count("<td>"), BoundedPage::kMaximumRowCells);
}

// A run a line can hold stays whole wherever the run before it ended; a longer one gets breaks, also
// when inline tags cut it.
TEST(BoundedPageTest, BreaksOnlyRunsLongerThanALine) {
    const QString whole =
        BoundedPage::from("<p>" + QString(90, u'a') + "</p><p>Package 4999.50</p><p>" + QString(80, u'b') +
                          "<b>Package</b></p><p>" + QString(90, u'c') + "<br>9999.50</p>");
    EXPECT_FALSE(whole.contains(QChar(0x200B))) << whole.toStdString();
    const QString cut = BoundedPage::from("<p>" + repeated("abc<b>def</b>", 100) + "</p>");
    EXPECT_EQ(cut.count(QChar(0x200B)),
              600 / BoundedPage::kWordCharacters - (600 % BoundedPage::kWordCharacters == 0 ? 1 : 0));
}

TEST(BoundedPageTest, BoundsTheMarksOfACharacter) {
    const QString bounded = BoundedPage::from("<p>a" + QString(1000, QChar(0x301)) + "b" +
                                              repeated("&#769;", 40) + "c\u0301</p>");
    EXPECT_EQ(bounded.count(QChar(0x301)), BoundedPage::kMaximumMarks + 1);
    EXPECT_EQ(bounded.count("&#769;"), BoundedPage::kMaximumMarks);
    EXPECT_TRUE(bounded.contains("c\u0301"));
}

// Styles keep what a product page needs, each value within the page's width; anything else goes, in
// style attributes, font tags, table attributes and style sheets alike.
TEST(BoundedPageTest, KeepsTheStylesAProductPageNeedsWithinThePagesWidth) {
    const struct {
        const char* name;
        QString html;
        QString bounded;
    } pages[] = {
        {"a line height", "<p style=\"line-height:100000px\">a</p>", "<p style=\"line-height:320px\">a</p>"},
        {"a font size among what a page needs",
         "<p style=\"font-size:10000px; color:#c00; text-align:center; font-weight:bold\">a</p>",
         "<p style=\"font-size:320px;color:#c00;text-align:center;font-weight:bold\">a</p>"},
        {"margins, paddings, indents and spacings",
         "<div style=\"margin:100000px 0 -100000px "
         "5px;padding-top:2em;text-indent:-99999pt;letter-spacing:9e9px\">a</div>",
         "<div style=\"margin:320px 0px -320px 5px;padding-top:32px;text-indent:-240pt\">a</div>"},
        {"positions, floats, pictures, expressions and the layout's own properties",
         "<p style=\"position:fixed;float:left;background-image:url(file:///etc/passwd);width:expression(1);"
         "-qt-block-indent:9999;color:red\">a</p>",
         "<p style=\"color:red\">a</p>"},
        {"a font shorthand", "<span style=\"font:italic bold 9000pt/3 serif\">a</span>",
         "<span style=\"font-style:italic;font-weight:bold;font-size:240pt;font-family:serif\">a</span>"},
        {"font tags",
         "<font size=\"+99\" color=\"red\" face=\"微软雅黑\">a</font><font size=\"100\">b</font>",
         "<font size=\"+4\" color=\"red\" face=\"微软雅黑\">a</font><font size=\"7\">b</font>"},
        {"table attributes",
         "<table border=\"100000\" cellpadding=\"100000\" width=\"150%\" background=\"file:///x\"><tr><td "
         "colspan=\"100000\" rowspan=\"0\" width=\"99999\" onclick=\"x\">a</td></tr></table>",
         "<table border=\"320\" cellpadding=\"320\" width=\"100%\"><tr><td colspan=\"64\" rowspan=\"1\" "
         "width=\"320\">a</td></tr></table>"},
        {"a picture's own size", "<img src=\"/a.png\" width=\"750\" style=\"height:15000px\">",
         "<img src=\"/a.png\" width=\"750\" style=\"height:15000px\">"},
        {"a style sheet",
         "<style>@import url(\"file:///x.css\"); p{font-size:3000px;margin:90000px 0} @media "
         "screen{p{color:red}} "
         "img{width:100%} a:not(.b){color:red}</style>",
         "<style>p{font-size:320px;margin:320px 0px}img{width:100%}</style>"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        EXPECT_EQ(BoundedPage::from(page.html), page.bounded);
    }
}

// The height a style sheet may ask of every paragraph counts its largest rule, wherever the sheet
// holds it: past the page's height the layout never finishes.
TEST(BoundedPageTest, BoundsTheHeightAStyleSheetAsksWhateverTheOrderOfItsRules) {
    const QString paragraphs = repeated("<p>x</p>", 30'000);
    const QString bigFirst =
        BoundedPage::from("<style>p{margin:320px;padding:320px}b{color:red}</style>" + paragraphs);
    const QString bigLast =
        BoundedPage::from("<style>b{color:red}p{margin:320px;padding:320px}</style>" + paragraphs);
    EXPECT_LT(bigLast.count("<p>"), 30'000);
    EXPECT_EQ(bigFirst.count("<p>"), bigLast.count("<p>"));
}

// A table keeps a bounded number of cells, however its page spreads them; what it holds past them
// still shows.
TEST(BoundedPageTest, BoundsTheCellsOfTablesKeepingWhatTheyHold) {
    const auto nested = [](int size, int depth) -> QString {
        QString inner = "甲";
        for (int level = 0; level < depth; ++level) {
            inner = "<table>" + repeated("<tr>" + repeated("<td>" + inner + "</td>", size) + "</tr>", size) +
                    "</table>";
        }
        return "<p>首</p>" + inner + "<p>尾</p>";
    };
    const struct {
        const char* name;
        QString html;
    } pages[] = {
        {"a row of 50,000 cells",
         "<p>首</p><table><tr>" + repeated("<td>a</td>", 50'000) + "</tr></table><p>尾</p>"},
        {"a grid of 200 by 200 cells", "<p>首</p><table>" +
                                           repeated("<tr>" + repeated("<td>a</td>", 200) + "</tr>", 200) +
                                           "</table><p>尾</p>"},
        {"tables of 4 by 4 cells 4 deep", nested(4, 4)},
        {"tables of 6 by 6 cells 3 deep", nested(6, 3)},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const QString bounded = BoundedPage::from(page.html);
        EXPECT_LE(bounded.count("<td"), BoundedPage::kMaximumTableWork / BoundedPage::kCellWork);
        EXPECT_TRUE(bounded.contains("尾"));
    }
}

TEST(BoundedPageTest, StopsWhenAsked) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(BoundedPage::from(repeated("<div>", 10), stop.get_token()).has_value());
    EXPECT_EQ(BoundedPage::from(u"<p>页</p>", std::stop_source().get_token()), QStringLiteral("<p>页</p>"));
}
