// A service's page as the reader sees it once built and laid out: a list split for its length numbered
// through without a seam, and rules of siblings applied.

#include "platform/ui/page/page_document.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <gtest/gtest.h>
#include <memory>
#include <stop_token>

using namespace ui;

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
