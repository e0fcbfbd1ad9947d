/*
 * Tests ui::TextView's data detection and text placement. In a non-editable view with detectors
 * on, phone numbers and web links in plain text must become anchor fragments in the editor's
 * document, underlined and in kLinkColor, while the characters stay exactly as given and markup
 * shows literally. The fixture installs a URL opener handler that records each URL, so taps placed
 * by tapCharacter can be checked against what opened. Later tests check that editing or turning
 * detectors off removes links, that long texts show in time growing with their length, that the
 * wrap mode changes for one huge word, and where insets and tab stops put text.
 */
#include "platform/kits/url_opener/url_opener.h"
#include "platform/ui/controls/text_view.h"
#include "tests/ui/controls/linear_growth.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// The RGB 0, 122, 255 link colour as floats; linkedSpans expects every anchor to have exactly this
// foreground.
const QColor kLinkColor = QColor::fromRgbF(0, 122.0 / 255, 1);
constexpr auto kBothDetectors = ui::DataDetectorType::PhoneNumber | ui::DataDetectorType::Link;

struct LinkedSpan {
    QString text;
    QString url;

    // The defaulted comparison lets EXPECT_EQ compare whole vectors of spans, order included.
    bool operator==(const LinkedSpan&) const = default;
};

// Found by gtest through argument-dependent lookup, so failing comparisons print spans as "text ->
// url".
void PrintTo(const LinkedSpan& span, std::ostream* os) {
    *os << span.text.toStdString() << " -> " << span.url.toStdString();
}

// The spans the document itself shows as links, read from its character formats.
std::vector<LinkedSpan> linkedSpans(ui::TextView& view) {
    std::vector<LinkedSpan> spans;
    // A fragment is a run of one character format, so a link and the plain text beside it come out
    // as separate fragments. The underline and colour checks report failures here but the span is
    // still returned.
    for (QTextBlock block = view.editor()->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isAnchor()) {
                EXPECT_TRUE(format.fontUnderline());
                EXPECT_EQ(format.foreground().color(), kLinkColor);
                spans.push_back({fragment.text(), format.anchorHref()});
            }
        }
    }
    return spans;
}

struct DetectionCase {
    QString text;
    std::vector<LinkedSpan> links;
};

class TextViewDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Returning true reports the URL as handled; TearDown clears the handler so it cannot push
        // into a fixture that has gone.
        kits::UrlOpener::setHandler([this](const QUrl& url) {
            _opened.push_back(url.toString());
            return true;
        });
        _view.resize(300, 200);
        _view.setEditable(false);
        _view.setDataDetectorTypes(kBothDetectors);
        _view.show();
        // Cursor rectangles and clicks need a laid-out, visible editor, so the test stops here if
        // the window never shows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&_view));
    }
    void TearDown() override { kits::UrlOpener::setHandler({}); }

    // Taps the middle of the character at `position`.
    void tapCharacter(int position) {
        QTextCursor cursor(_view.editor()->document());
        cursor.setPosition(position);
        const QRect before = _view.editor()->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect after = _view.editor()->cursorRect(cursor);
        // x is midway between the cursor before and after the character; for a glyph from x 40 to
        // 52 the click lands at 46. Both positions must be on the same line.
        const QPoint point((before.x() + after.x()) / 2, before.center().y());
        QTest::mouseClick(_view.editor()->viewport(), Qt::LeftButton, {}, point);
    }

    ui::TextView _view;
    std::vector<QString> _opened;
};

TEST_F(TextViewDetectionTest, PhoneNumbersAndWebLinksBecomeLinksAndTheRestStaysPlain) {
    const std::vector<DetectionCase> cases = {
        {"请拨打13800138000联系", {{"13800138000", "tel:13800138000"}}},
        {"客服热线 400-820-8820。", {{"400-820-8820", "tel:400-820-8820"}}},
        {"详情 http://example.com/x?a=1, 谢谢", {{"http://example.com/x?a=1", "http://example.com/x?a=1"}}},
        {"see www.example.com.", {{"www.example.com", "http://www.example.com"}}},
        {"电话 400-820-8820 或 https://example.com/a",
         {{"400-820-8820", "tel:400-820-8820"}, {"https://example.com/a", "https://example.com/a"}}},
        {"今天秒杀 3 件，订单 12-34", {}},
        {"<b>粗体</b> 限时秒杀", {}},
        // Only what shows as typed links: the anchor's own text stays plain.
        {"<a href=\"http://evil.example\">x</a>", {{"http://evil.example", "http://evil.example"}}},
    };
    for (const DetectionCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        _view.setText(c.text);
        // Both the view's text and the document's plain text equal the input, so detection adds
        // formatting without changing characters.
        EXPECT_EQ(_view.text(), c.text);
        EXPECT_EQ(_view.editor()->document()->toPlainText(), c.text);
        EXPECT_EQ(linkedSpans(_view), c.links);
    }
}

TEST_F(TextViewDetectionTest, MarkupInTheTextShowsLiterallyAndIsNeverFormatted) {
    _view.setText("<b>13800138000</b>");
    EXPECT_EQ(_view.editor()->document()->toPlainText(), "<b>13800138000</b>");
    // The tags show as characters, yet the number between them is still linked; the loop then
    // checks that no fragment turned bold.
    EXPECT_EQ(linkedSpans(_view), (std::vector<LinkedSpan>{{"13800138000", "tel:13800138000"}}));
    const QTextBlock block = _view.editor()->document()->begin();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        EXPECT_NE(it.fragment().charFormat().fontWeight(), QFont::Bold);
    }
}

TEST_F(TextViewDetectionTest, ATapOnALinkOpensItsUrlAndATapBesideItOpensNothing) {
    _view.setText("电话 400-820-8820 网址 www.example.com/p");
    tapCharacter(0);
    EXPECT_TRUE(_opened.empty());
    // "电话 " is three characters, so the number starts at 3 and position 5 is inside it; the URLs
    // are expected in tap order.
    tapCharacter(5);
    tapCharacter(int(_view.text().indexOf("example")));
    EXPECT_EQ(_opened, (std::vector<QString>{"tel:400-820-8820", "http://www.example.com/p"}));
}

TEST_F(TextViewDetectionTest, EditableOrUndetectingViewsShowNoLinks) {
    const QString text = "400-820-8820 http://example.com";
    _view.setText(text);
    ASSERT_EQ(linkedSpans(_view).size(), 2u);

    // Becoming editable drops both the anchors and detectedLinks; a tap on the number then opens
    // nothing and leaves the text unchanged.
    _view.setEditable(true);
    EXPECT_TRUE(linkedSpans(_view).empty());
    EXPECT_TRUE(_view.detectedLinks().empty());
    tapCharacter(2);
    EXPECT_TRUE(_opened.empty());
    EXPECT_EQ(_view.text(), text);

    _view.setEditable(false);
    EXPECT_EQ(linkedSpans(_view).size(), 2u);
    // Narrowing the detectors reformats the current text at once: Link alone keeps only the web
    // link, None keeps nothing.
    _view.setDataDetectorTypes(ui::DataDetectorType::Link);
    EXPECT_EQ(linkedSpans(_view), (std::vector<LinkedSpan>{{"http://example.com", "http://example.com"}}));
    _view.setDataDetectorTypes(ui::DataDetectorType::None);
    EXPECT_TRUE(linkedSpans(_view).empty());
}

} // namespace

namespace {

QString repeatedTo(const QString& piece, int length) {
    // For a 12-character piece and length 1024: 1024 / 12 + 1 = 86 copies, cut to 1024.
    return piece.repeated(length / int(piece.size()) + 1).left(length);
}

} // namespace

TEST_F(TextViewDetectionTest, LongTextsAndManyLinksShowInTimeProportionalToTheirLength) {
    // The same steps as the view benchmark: set, repaint, then drain events so detection and
    // painting are inside what is timed.
    const auto show = [this](const QString& text) {
        _view.setText(text);
        _view.repaint();
        QCoreApplication::processEvents();
    };
    for (const QString& piece :
         {QStringLiteral("13800138000 "), QStringLiteral("http://example.com/q 13800138000 ")}) {
        EXPECT_LT(
            testing_support::sixteenfoldGrowth(show, repeatedTo(piece, 1024), repeatedTo(piece, 16 * 1024)),
            3)
            << piece.toStdString();
    }
    // The view now holds the 16 K mixed text; the 33-character piece holds two links, so 16384 /
    // 33 = 496 whole pieces give at least 992.
    EXPECT_GE(_view.detectedLinks().size(), 2u * (16 * 1024 / 33));

    // The engine would scan a word far longer than a line to its end for every line it fills.
    _view.setText(QString(85 * 1024, QLatin1Char('x')));
    // The wrap mode is chosen on each setText: one 85 K-character word gets WrapAnywhere, and
    // ordinary spaced text returns to the word-boundary mode.
    EXPECT_EQ(_view.editor()->wordWrapMode(), QTextOption::WrapAnywhere);
    _view.setText(repeatedTo(QStringLiteral("an ordinary message "), 85 * 1024));
    EXPECT_EQ(_view.editor()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

// A text of a few lines with tabs, like a placeholder that puts its last words at the bottom right
// after blank lines and tabs. Tabs stop every 28 points as on the phone, so the words stay on their
// line; the insets pad the text inside what scrolls, so at rest it starts at the top and left
// insets and its lines show down to the view's bottom edge: every line of a text that fits shows.
TEST(TextViewTest, TabsStopEveryTwentyEightPointsAndEveryLineOfAFittingTextShows) {
    const QString last = QStringLiteral("加油，至少10个字");
    // One sentence, seven newlines, seven tabs and the last words make eight lines, the last
    // starting with the tabs.
    const QString text = QStringLiteral("让您满意是我们的服务宗旨，快来写下您的意见吧！") +
                         QString(7, u'\n') + QString(7, u'\t') + last;
    ui::TextView view({0, 0, 320, 135});
    // Read as top 10, left 8, bottom 10, right 8, which puts the first cursor at x 8, y 10.
    view.setTextContainerInset({10, 8, 10, 8});
    view.editor()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setText(text);
    view.show();
    QCoreApplication::processEvents();
    const auto rectInView = [&view](int position) {
        QTextCursor cursor(view.editor()->document());
        cursor.setPosition(position);
        return view.editor()->cursorRect(cursor).translated(
            view.editor()->viewport()->mapTo(&view, QPoint()));
    };
    const QRect first = rectInView(0);
    EXPECT_EQ(first.topLeft(), QPoint(8, 10));
    const QRect lastWords = rectInView(int(text.size() - last.size()));
    // Seven tabs at 28 points each move the last words 196 points right, give or take 2.
    EXPECT_NEAR(lastWords.left() - first.left(), 7 * 28, 2);
    // What is actually visible: the viewport's rectangle in view coordinates, clipped to the view.
    const QRect shown =
        QRect(view.editor()->viewport()->mapTo(&view, QPoint()), view.editor()->viewport()->size()) &
        view.rect();
    EXPECT_TRUE(shown.contains(lastWords)) << lastWords.bottom() << " below " << shown.bottom();
    EXPECT_EQ(view.editor()->document()->lineCount(), 8);
    // The last line shows without the view having scrolled to reach it.
    EXPECT_EQ(view.editor()->verticalScrollBar()->value(), 0);
}
