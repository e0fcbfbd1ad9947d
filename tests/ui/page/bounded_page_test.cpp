#include "platform/ui/page/bounded_page.h"

#include <QString>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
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

// The longest run of `c` in `text`.
qsizetype longestRun(const QString& text, QChar c) {
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar at : text) {
        run = at == c ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Tags left out are no break for the layout: a run they cut is still one run, and so are a character's
// marks.
TEST(BoundedPageTest, RunsCutByTagsLeftOutGetBreaksAndCharactersKeepBoundedMarks) {
    const struct {
        const char* name;
        QString html;
    } runs[] = {
        {"letters between list items of a list left out", repeated("<ul>", 5) + repeated("a<li>", 5000)},
        {"letters between blocks past the depth", repeated("<div>", 30) + repeated("a<div>", 5000)},
        {"letters between blocks past the depth in a table cell",
         "<table><tr><td>" + repeated("<div>", 30) + repeated("a<p>", 5000)},
        {"letters in lists nested 10,000 deep", repeated("<ul><li>a", 10'000)},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        EXPECT_LE(longestRun(BoundedPage::from(run.html), u'a'), BoundedPage::kWordCharacters);
    }
    const QString marks = BoundedPage::from(repeated("<div>", 30) + "a" + repeated("\u0301<div>", 5000));
    EXPECT_LE(longestRun(marks, QChar(0x301)), BoundedPage::kMaximumMarks);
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
         "<img src=\"/a.png\" style=\"height:15000px\" width=\"750\">"},
        {"a picture's width as a share of its box, its style's before its attribute's",
         "<img width=\"50%\"><img width=\"250%\"><img style=\"width:100%;height:20px\" width=\"30\">",
         "<img width=\"-1050\"><img width=\"-1100\"><img style=\"height:20px\" width=\"-1100\">"},
        {"numbers as pages write them",
         "<p style=\"margin:.5px 12.px -0.25em +1px;padding:1.2.3px;text-indent:1e3px\">a</p><img "
         "width=\"1e5\" height=\"0.5\">",
         "<p style=\"margin:0.5px 12px -4px 1px\">a</p><img height=\"0.5\">"},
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

// The most `element` start tags that stand between two `separator` tags of the page.
qsizetype mostBetween(const QString& page, const QString& separator, const QString& element) {
    qsizetype most = 0;
    for (const QString& part : page.split(separator)) {
        most = std::max(most, part.count(element));
    }
    return most;
}

// Adding an item to a list costs the layout a step for each item before it: a long list goes on as
// lists of their own, each with its attributes, whatever is open in it.
TEST(BoundedPageTest, ALongListGoesOnAsListsOfTheirOwn) {
    const struct {
        const char* name;
        QString html;
        QString list; // the start of its start tags
    } pages[] = {
        {"a list of 100,000 items", "<ul>" + repeated("<li>毛肚", 100'000) + "</ul>", "<ul"},
        {"a numbered list with attributes",
         "<ol type=\"a\" style=\"color:red\">" + repeated("<li>毛肚</li>", 1000),
         "<ol type=\"a\" style=\"color:red"},
        {"items in a block in the list", "<ul><div>" + repeated("<li>毛肚", 1000), "<ul"},
        {"items in a list in a list", "<ul><li>甲<ol>" + repeated("<li>毛肚", 1000), "<ol"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        const QString bounded = BoundedPage::from(page.html);
        EXPECT_LE(mostBetween(bounded, page.list, "<li>"), BoundedPage::kMaximumListItems);
        EXPECT_GE(bounded.count(page.list), 10);
        EXPECT_EQ(bounded.count(page.list), bounded.count("</" + page.list.mid(1, 2) + ">"));
    }
    const QString real = "<ol>" + repeated("<li>毛肚</li>", BoundedPage::kMaximumListItems) + "</ol>";
    EXPECT_EQ(BoundedPage::from(real), real);
}

// A page keeps the elements that building its document can afford, each costing its own work, not a
// count: a long description of tens of thousands of elements stays whole, while list items and
// pictures, which cost more each, stop where building them would cost too much.
TEST(BoundedPageTest, KeepsTheElementsBuildingThePageCanAfford) {
    const struct {
        const char* name;
        QString html;
    } whole[] = {
        {"25,000 paragraphs", repeated("<p>甲</p>", 25'000)},
        {"48,000 elements of paragraphs and spans", repeated("<p><span>甲</span><b>乙</b></p>", 16'000)},
        {"25,000 styled blocks", repeated("<div style=\"color:#333;font-size:14px\">甲</div>", 25'000)},
        {"20,000 items in lists of 100", repeated("<ul>" + repeated("<li>甲</li>", 100) + "</ul>", 200)},
        {"5,000 pictures among 20,000 paragraphs",
         repeated("<p>甲</p><p>乙</p><p>丙</p><p>丁</p><img src=\"/a.png\">", 5000)},
    };
    for (const auto& page : whole) {
        SCOPED_TRACE(page.name);
        EXPECT_TRUE(BoundedPage::from(page.html + "<p>结尾</p>").endsWith("<p>结尾</p>"));
    }
    const QString items = BoundedPage::from("<ul>" + repeated("<li>甲", 100'000) + "</ul>");
    EXPECT_LE(items.count("<li>"), BoundedPage::kMaximumBuildWork / BoundedPage::kListItemBuildWork);
    const QString pictures = BoundedPage::from(repeated("<img src=\"/a.png\">", 50'000));
    EXPECT_LE(pictures.count("<img"), BoundedPage::kMaximumBuildWork / BoundedPage::kPictureBuildWork);
    const QString spans = BoundedPage::from(repeated("<span>甲</span>", 100'000));
    EXPECT_LE(spans.count("<span>"), BoundedPage::kMaximumBuildWork);
}

// The start tags of `page` that start with `list`, in their order.
QStringList startTags(const QString& page, const QString& list) {
    QStringList tags;
    for (qsizetype at = page.indexOf(list); at >= 0; at = page.indexOf(list, at + 1)) {
        tags.append(page.mid(at, page.indexOf(u'>', at) - at + 1));
    }
    return tags;
}

// The lists a long list goes on as show as one: no margin between them, and each after the first
// carries the number of its first item, from which the page's document numbers its items.
TEST(BoundedPageTest, TheListsALongListGoesOnAsJoinWithoutMarginsAndNumberOn) {
    const QString numbered = BoundedPage::from("<ol type=\"a\" style=\"color:red\">" +
                                               repeated("<li>毛肚", 250) + "</ol><p>后</p>");
    EXPECT_EQ(
        startTags(numbered, "<ol"),
        QStringList({"<ol type=\"a\" style=\"color:red;margin-bottom:0px\">",
                     "<ol type=\"a\" style=\"color:red;margin-bottom:0px;margin-top:0px;-qt-list-number-"
                     "prefix:'101'\">",
                     "<ol type=\"a\" style=\"color:red;margin-top:0px;-qt-list-number-prefix:'201'\">"}));
    const QString plain = BoundedPage::from("<ul>" + repeated("<li>毛肚", 150) + "</ul>");
    EXPECT_EQ(startTags(plain, "<ul"),
              QStringList({"<ul style=\"margin-bottom:0px\">",
                           "<ul style=\"margin-top:0px;-qt-list-number-prefix:'101'\">"}));
    // A page's own number prefix never reaches the layout.
    EXPECT_EQ(BoundedPage::from("<ol style=\"-qt-list-number-prefix:'7';color:red\"><li>甲</li></ol>"),
              "<ol style=\"color:red\"><li>甲</li></ol>");
}

// Adding a picture costs the layout a reading of its block so far: past a bound on that, a picture
// far into its block starts one of its own. A real page's pictures stay as they are.
TEST(BoundedPageTest, APictureFarIntoALongBlockStartsOneOfItsOwn) {
    const QString picture = "<img src=\"/a.png\">";
    const QString real = "<p>" + repeated(QString(500, u'字') + picture, 30) + "</p>";
    EXPECT_EQ(BoundedPage::from(real), real);

    const QString bounded = BoundedPage::from("<p>" + repeated(picture, 5000) + "</p>");
    EXPECT_EQ(bounded.count(picture), 5000);
    // k pictures in one block cost the reading of some k * k / 2 of them.
    const qsizetype mostInABlock = mostBetween(bounded, "<div></div>", picture);
    EXPECT_LE(mostInABlock * mostInABlock / 2 * BoundedPage::kPictureCharacters,
              2 * BoundedPage::kMaximumPictureWork);
}

// The layout matches each element, and its ancestors again, against a page's style sheets: a sheet
// keeps the selectors the page's elements can afford. A product page keeps all of its own; the
// layout cannot match siblings cheaply.
TEST(BoundedPageTest, StyleSheetsKeepTheSelectorsMatchingThemCanAfford) {
    QString rules;
    for (int i = 0; i < 30; ++i) {
        rules += QStringLiteral(".note%1, div.box%1 p{color:#333;font-size:14px;line-height:1.5}").arg(i);
    }
    const QString productPage =
        "<style>" + rules + "img{width:100%}p{margin:0 0 8px}</style>" +
        repeated("<div class=\"box3\"><p class=\"note1\">凭商品领取码到店领取，<span>过期作废</span>。</p>"
                 "<img src=\"/a.png\"></div>",
                 800);
    const QString kept = BoundedPage::from(productPage);
    EXPECT_TRUE(kept.contains("img{width:100%}p{margin:0px 0px 8px}</style>"));

    QString everywhere;
    for (int i = 0; i < 64; ++i) {
        everywhere += QStringLiteral(".c%1 *{color:red;font-size:12px}").arg(i);
    }
    const QString nested = repeated("<div>", 20) + repeated("<span>字</span>", 50) + repeated("</div>", 20);
    const QString sheetFirst =
        BoundedPage::from("<style>" + everywhere + "</style>" + repeated(nested, 1000));
    EXPECT_LT(sheetFirst.count("{color:red"), 64);
    // A sheet that ends up empty costs nothing.
    const QString many =
        BoundedPage::from(repeated("<style>*{color:red}</style>", 1000) + repeated(nested, 1000));
    EXPECT_LT(many.count("{color:red"), 64);

    EXPECT_EQ(BoundedPage::from("<style>a + b, a ~ b, a~b{color:red} [title~=x], a > b{color:red}</style>"),
              "<style>a + b,a ~ b,a~b{color:red}[title~=x],a > b{color:red}</style>");
}

// The layout finds the sibling before an element by a search of its parent's children: selectors of
// siblings are kept where the page's elements make that cheap, as on a product page, and go where
// thousands of siblings would each look through those before them.
TEST(BoundedPageTest, SelectorsOfSiblingsAreKeptWhereMatchingThemIsCheap) {
    const QString rules =
        "<style>h3 + p{color:red;font-size:24px}h3 ~ div{color:green;font-size:24px}</style>";
    const QString small = rules + "<h3>标题</h3><p>段落</p><div>甲</div><div>乙</div>";
    EXPECT_EQ(BoundedPage::from(small), small);
    const QString productPage =
        rules +
        repeated("<div class=\"section\"><h3>商品亮点</h3><p>凭商品领取码到店领取。</p><div>过期作废</div>"
                 "<div><span>请提前一天预约</span></div></div>",
                 200);
    EXPECT_TRUE(BoundedPage::from(productPage).startsWith(rules));

    const struct {
        const char* name;
        QString html;
    } floods[] = {
        {"divs after a heading",
         "<style>h3 ~ div{color:green}</style><h3>标题</h3>" + repeated("<div>甲</div>", 20'000)},
        {"paragraphs after paragraphs", "<style>p + p{color:red}</style>" + repeated("<p>甲</p>", 40'000)},
        {"spans in divs after a heading", "<style>h3 ~ div span{color:red}</style><h3>标题</h3>" +
                                              repeated("<div><span>甲</span></div>", 5000)},
    };
    for (const auto& flood : floods) {
        SCOPED_TRACE(flood.name);
        EXPECT_TRUE(BoundedPage::from(flood.html).startsWith("<style></style>"));
    }
}

TEST(BoundedPageTest, StopsWhenAsked) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(BoundedPage::from(repeated("<div>", 10), stop.get_token()).has_value());
    EXPECT_EQ(BoundedPage::from(u"<p>页</p>", std::stop_source().get_token()), QStringLiteral("<p>页</p>"));
}
