// A service's page as the reader sees it once built and laid out: a list split for its length numbered
// through without a seam, rules of siblings applied, and pictures flowing as text with pictures flows,
// a row of icons in a row, with no text left standing in a band as tall as a picture after it.

#include "platform/net/images/image_loader.h"
#include "platform/ui/page/page_document.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>

using namespace ui;
using teststub::StubReply;
using teststub::StubServer;

namespace {

constexpr int kViewWidth = 320;

std::unique_ptr<QTextDocument> built(const QByteArray& html) {
    std::unique_ptr<QTextDocument> page =
        PageDocument::build(html, QUrl("http://shop.example/detail"), QFont(), std::stop_token());
    page->setTextWidth(kViewWidth);
    (void)page->size();
    return page;
}

// An item of a list as the reader sees it: its marker, where its own text starts, and its top and bottom.
struct ShownItem {
    QString marker;
    qreal textX;
    qreal top;
    qreal bottom;
};

bool isNumbered(int style) {
    return style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha ||
           style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman ||
           style == QTextListFormat::ListUpperRoman;
}

// The items of the lists of `page`, in their order. The layout draws the marker of an item as its style
// says: a number, a bullet, or none, where the item shows whatever number its text starts with.
QList<ShownItem> shownItems(const QTextDocument& page) {
    QList<ShownItem> items;
    for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
        const QTextList* list = block.textList();
        if (list == nullptr) {
            continue;
        }
        const QTextBlockFormat format = block.blockFormat();
        const int style = format.hasProperty(QTextFormat::ListStyle)
                              ? format.intProperty(QTextFormat::ListStyle)
                              : list->format().style();
        ShownItem item;
        int textStart = 0;
        if (isNumbered(style)) {
            item.marker = list->itemText(block);
        } else if (style == QTextListFormat::ListStyleUndefined) {
            item.marker = block.text().section(u' ', 0, 0);
            textStart = int(item.marker.size()) + 1;
        } else {
            item.marker = QString::number(style);
        }
        const QRectF box = page.documentLayout()->blockBoundingRect(block);
        item.textX = box.left() + block.layout()->lineAt(0).cursorToX(textStart);
        item.top = box.top();
        item.bottom = box.bottom();
        items.append(item);
    }
    return items;
}

} // namespace

// A list of more than a hundred items shows as the layout shows a list of its own: numbered through,
// its text where it stands, no room between items, whatever the kind of its numbers; an unnumbered list
// shows no seam either.
TEST(PageDocumentTest, AListSplitForItsLengthShowsAsOneList) {
    const struct {
        const char* name;
        QByteArray list;
        int items;
    } lists[] = {
        {"150 numbered steps", "<ol>", 150},
        {"250 lettered steps", "<ol type=\"a\" style=\"color:#333\">", 250},
        {"150 steps in roman numerals", "<ol type=\"i\">", 150},
        {"130 items", "<ul>", 130},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.name);
        QByteArray steps;
        for (int step = 1; step <= list.items; ++step) {
            steps += "<li>第" + QByteArray::number(step) + "步：把锅烧热，放入毛肚涮十五秒</li>";
        }
        const QByteArray html = "<p>做法</p>" + list.list + steps + "</" + list.list.mid(1, 2) + "><p>完</p>";
        // The layout's own list, numbered as it numbers one.
        QTextDocument whole;
        whole.setHtml(QString::fromUtf8(html));
        whole.setTextWidth(kViewWidth);
        const QList<ShownItem> expected = shownItems(whole);
        ASSERT_EQ(expected.size(), list.items);

        const std::unique_ptr<QTextDocument> page = built(html);
        const QList<ShownItem> shown = shownItems(*page);
        ASSERT_EQ(shown.size(), list.items);
        for (int item = 0; item < list.items; ++item) {
            SCOPED_TRACE(item + 1);
            EXPECT_EQ(shown[item].marker, expected[item].marker);
            EXPECT_NEAR(shown[item].textX, shown[0].textX, 0.5);
            if (item > 0) {
                EXPECT_NEAR(shown[item].top, shown[item - 1].bottom, 0.5);
            }
        }
        EXPECT_NEAR(page->size().height(), whole.size().height(), 1);
    }
}

// Rules of siblings apply: a page of four elements draws its lines in their colours and sizes.
TEST(PageDocumentTest, RulesOfSiblingsStyleTheirElements) {
    const QByteArray body =
        "<body><h3>标题</h3><p>紧随其后的段落</p><div>后面的块一</div><div>后面的块二</div></body>";
    const std::unique_ptr<QTextDocument> page = built("<html><head><style>h3 + p{color:red;font-size:24px} "
                                                      "h3 ~ div{color:green;font-size:24px}</style></head>" +
                                                      body + "</html>");
    const std::unique_ptr<QTextDocument> plain = built("<html>" + body + "</html>");
    const struct {
        QString text;
        QColor colour;
    } lines[] = {{"紧随其后的段落", Qt::red}, {"后面的块一", Qt::darkGreen}, {"后面的块二", Qt::darkGreen}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text.toStdString());
        QTextBlock block = page->begin();
        while (block.isValid() && block.text() != line.text) {
            block = block.next();
        }
        ASSERT_TRUE(block.isValid());
        const QTextCharFormat format = block.begin().fragment().charFormat();
        EXPECT_EQ(format.foreground().color(), line.colour == Qt::darkGreen ? QColor("green") : line.colour);
        EXPECT_EQ(format.font().pixelSize(), 24);
    }
    EXPECT_GT(page->size().height(), plain->size().height() + 20);
}

namespace {

// A page shown as the goods detail shows it, in a window of the phone's width.
class ShownPage : public ::testing::Test {
    QWidget _window; // made first and gone last: it holds the view

protected:
    void SetUp() override {
        net::ImageLoader::shared().clearCache();
        _window.resize(kViewWidth, 568);
        web.setParent(&_window);
        web.setShowsScrollIndicators(false);
        web.setDelegate(&_loads);
        _window.show();
    }

    // Opens `html`, waits until its `pictures` are asked for, lets those held back come, and waits until
    // they are in.
    void open(const QByteArray& html, int pictures) {
        server.setReply("/detail",
                        {200, "<html><body>" + html + "</body></html>", "text/html; charset=utf-8"});
        web.loadRequest(QUrl(server.origin() + "/detail"));
        ASSERT_TRUE(QTest::qWaitFor([this, pictures] { return server.requests().size() == 1 + pictures; }));
        server.releaseHeld();
        ASSERT_TRUE(QTest::qWaitFor([this] { return _loads.finished > 0; }, 30'000));
        (void)web.contentHeight();
    }

    // The first block of the page whose text holds `text`.
    [[nodiscard]] QTextBlock blockWith(const QString& text) const {
        const QTextDocument* page = web.findChild<QTextBrowser*>()->document();
        for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
            if (block.text().contains(text)) {
                return block;
            }
        }
        return {};
    }

    // The lines of the first block whose text holds `text`.
    [[nodiscard]] int linesOf(const QString& text) const {
        const QTextBlock block = blockWith(text);
        return block.isValid() ? block.layout()->lineCount() : 0;
    }

    StubServer server;
    WebView web{QRectF(0, 0, kViewWidth, 400)};

private:
    WebViewLoads _loads;
};

} // namespace

// Small icons flow in a row, with the text they stand in too, as text with pictures flows: thirty of
// 16 points take two lines of the page's width. Their sizes come in apart, some long after the others.
TEST_F(ShownPage, IconsStandInARow) {
    for (int icon = 0; icon < 30; ++icon) {
        StubReply picture = StubReply::png(Qt::red, {16, 16});
        picture.held = icon % 10 == 0;
        server.setReply("/icons/" + QString::number(icon) + ".png", picture);
    }
    QByteArray icons;
    for (int icon = 0; icon < 30; ++icon) {
        icons += "<img src=\"/icons/" + QByteArray::number(icon) + ".png\">";
    }
    open("<p>图标</p><p>" + icons +
             "</p><p>文字里的图标<img src=\"/icons/1.png\">和<img "
             "src=\"/icons/2.png\">一起，写在同一行里</p>",
         30);
    const QTextBlock row = blockWith("图标").next();
    ASSERT_EQ(row.text().count(QChar::ObjectReplacementCharacter), 30);
    EXPECT_EQ(row.layout()->lineCount(), 2);
    EXPECT_EQ(linesOf("文字里的图标"), 1);
}

// No text stands in a band as tall as a picture that goes on to the next line, nor a picture in a
// band as tall as a taller one after it: the page is as tall as its lines and pictures.
TEST_F(ShownPage, APictureThatGoesOnToTheNextLineLeavesNoBandBeforeIt) {
    server.setReply("/photo.png", StubReply::png(Qt::red, {300, 200}));
    server.setReply("/small.png", StubReply::png(Qt::red, {100, 50}));
    StubReply tall = StubReply::png(Qt::red, {300, 600});
    tall.held = true;
    server.setReply("/tall.png", tall);
    open("<p>这是一段文字<img src=\"/photo.png\">后面</p><p>小图<img src=\"/small.png\"><img "
         "src=\"/tall.png\">"
         "</p>",
         3);
    const QTextLayout* text = blockWith("这是一段文字").layout();
    ASSERT_GE(text->lineCount(), 2);
    EXPECT_LT(text->lineAt(0).height(), 40);
    EXPECT_GE(text->lineAt(1).height(), 200);
    const QTextLayout* pictures = blockWith("小图").layout();
    ASSERT_GE(pictures->lineCount(), 2);
    EXPECT_LT(pictures->lineAt(0).height(), 60);
    EXPECT_GE(pictures->lineAt(1).height(), 600);
}
