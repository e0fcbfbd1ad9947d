#include "platform/foundation/settings.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/net/http/requests_in_flight.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/cpu_time.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace ui;
using teststub::StubReply;
using teststub::StubServer;

namespace {

StubReply page(const QByteArray& html) {
    StubReply reply;
    reply.body = html;
    reply.contentType = "text/html; charset=utf-8";
    return reply;
}

// The view as drawn once the pictures in sight, asked for by a first drawing, have come in.
QImage shown(WebView& web) {
    (void)web.grab();
    EXPECT_TRUE(QTest::qWaitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }));
    return web.grab().toImage();
}

struct WebViewTest : ::testing::Test {
    void SetUp() override {
        net::ImageLoader::shared().clearCache();
        foundation::Settings::shared().setValue("service/api_host", server.origin());
        foundation::Settings::shared().setValue("service/web_host", "http://web.invalid");
        web.setDelegate(&loads);
        kits::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override { kits::UrlOpener::setHandler({}); }

    void load(const QString& path) {
        web.loadRequest(QUrl(server.origin() + path));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished + loads.failed > 0; }, 60'000));
    }
    void tapLink(const QString& href) { Q_EMIT web.findChild<QTextBrowser*>()->anchorClicked(QUrl(href)); }

    StubServer server;
    WebView web{QRectF(0, 0, 320, 400)};
    WebViewLoads loads;
    QList<QUrl> opened;
};

} // namespace

TEST_F(WebViewTest, ShowsThePageWithItsPictureAndRunsNoScript) {
    server.setReply("/product/getProductDetail/7",
                    page("<html><body><p>赠品详情</p><img src=\"/pic.png\" width=\"40\" height=\"40\">"
                         "<script>document.write('脚本运行了');</script></body></html>"));
    server.setReply("/pic.png", StubReply::png(Qt::red, {40, 40}));
    load("/product/getProductDetail/7");
    EXPECT_EQ(loads.finished, 1);
    EXPECT_EQ(server.requestsTo("/pic.png").size(), 1);
    EXPECT_TRUE(web.plainText().contains(QStringLiteral("赠品详情")));
    EXPECT_FALSE(web.plainText().contains(QStringLiteral("脚本")));
    EXPECT_FALSE(web.plainText().contains(QStringLiteral("document.write")));
    EXPECT_GT(web.contentHeight(), 40);

    // The picture is on screen: some pixel of the view is its red.
    const QImage shot = shown(web);
    bool red = false;
    for (int y = 0; y < shot.height() && !red; ++y) {
        for (int x = 0; x < shot.width() && !red; ++x) {
            red = shot.pixelColor(x, y) == QColor(Qt::red);
        }
    }
    EXPECT_TRUE(red);
}

// Detail pages put their photos in at full size; on the phone's width they fit the page.
TEST_F(WebViewTest, APictureWiderThanTheViewIsShrunkToItsWidth) {
    server.setReply("/product/getProductDetail/8",
                    page("<html><head><style>body{margin:8px}img{width:100%}</style></head>"
                         "<body><p>详情</p><img src=\"/wide.png\"></body></html>"));
    server.setReply("/wide.png", StubReply::png(Qt::red, {800, 400}));
    load("/product/getProductDetail/8");
    ASSERT_EQ(loads.finished, 1);
    const QTextBrowser* browser = web.findChild<QTextBrowser*>();
    EXPECT_LE(browser->document()->idealWidth(), 320);
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(web.contentHeight(), 400);
    EXPECT_GT(web.contentHeight(), 100);
}

// The columns of `shot` that show `colour`: how many, and the last.
struct Columns {
    int count = 0;
    int last = -1;
};

Columns columnsOf(const QImage& shot, const QColor& colour) {
    Columns columns;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y) {
            if (shot.pixelColor(x, y) == colour) {
                ++columns.count;
                columns.last = x;
                break;
            }
        }
    }
    return columns;
}

// A picture fits the box it stands in, a table cell or a list item, and a width in percent takes that
// share of the box: nothing is cut off and nothing runs past the view's side.
TEST_F(WebViewTest, APictureFitsTheBoxItStandsIn) {
    constexpr int kPage = 320 - 2 * 4; // the view less the page's margins
    server.setReply("/red.png", StubReply::png(Qt::red, {750, 500}));
    server.setReply("/blue.png", StubReply::png(Qt::blue, {750, 500}));
    server.setReply("/small.png", StubReply::png(Qt::red, {100, 50}));
    const struct {
        const char* name;
        QByteArray body;
        int red; // columns, within a few
        int blue;
    } pages[] = {
        {"a table row of two pictures at the width of their cells",
         "<table width=\"100%\"><tr><td><img src=\"/red.png\" style=\"width:100%\"></td><td><img "
         "src=\"/blue.png\" width=\"100%\"></td></tr></table>",
         (kPage - 3 * 2) / 2, (kPage - 3 * 2) / 2},
        {"a table row of two pictures at their own size",
         "<table><tr><td><img src=\"/red.png\"></td><td><img "
         "src=\"/blue.png\"></td></tr></table>",
         (kPage - 3 * 2) / 2, (kPage - 3 * 2) / 2},
        {"a picture in a list item", "<ul><li><img src=\"/red.png\"></li></ul>", kPage - 40, 0},
        {"a picture at half its box", "<p><img src=\"/small.png\" width=\"50%\"></p>", kPage / 2, 0},
        {"a picture at its box's width", "<p><img src=\"/small.png\" style=\"width:100%\"></p>", kPage, 0},
    };
    web.setShowsScrollIndicators(false);
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        server.setReply("/page", ::page("<html><body>" + page.body + "</body></html>"));
        loads.finished = 0;
        load("/page");
        ASSERT_EQ(loads.finished, 1);
        EXPECT_LE(web.findChild<QTextBrowser*>()->document()->idealWidth(), 320);
        web.setFrame({0, 0, 320, web.contentHeight()});
        const QImage shot = shown(web);
        const Columns red = columnsOf(shot, Qt::red);
        const Columns blue = columnsOf(shot, Qt::blue);
        EXPECT_NEAR(red.count, page.red, 3);
        EXPECT_NEAR(blue.count, page.blue, 3);
        EXPECT_LT(std::max(red.last, blue.last), 320 - 4);
    }
}

// A 1-bit photo shrunk to less than half its width keeps its colours: left half red, right half blue.
TEST_F(WebViewTest, AOneBitPictureShrunkPastHalfItsWidthKeepsItsColours) {
    QImage picture(800, 400, QImage::Format_Mono);
    picture.setColorTable({QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()});
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            picture.setPixel(x, y, x < picture.width() / 2 ? 0 : 1);
        }
    }
    StubReply file;
    QBuffer buffer(&file.body);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    file.contentType = "image/png";
    server.setReply("/one-bit.png", file);
    server.setReply("/one-bit",
                    page("<html><body style=\"margin:0\"><img src=\"/one-bit.png\"></body></html>"));
    load("/one-bit");
    ASSERT_EQ(loads.finished, 1);
    web.setShowsScrollIndicators(false);
    web.setFrame({0, 0, 320, web.contentHeight()});
    const QImage shot = shown(web);
    QStringList wrong;
    for (int row = 1; row < 4; ++row) {
        for (int column = 1; column < 8; column += 2) {
            const QPoint at(column * 300 / 8, row * 120 / 4);
            const QColor expected = column < 4 ? QColor(Qt::red) : QColor(Qt::blue);
            const QColor shown = shot.pixelColor(at);
            if (shown != expected) {
                wrong += QStringLiteral("(%1,%2) %3").arg(at.x()).arg(at.y()).arg(shown.name());
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

// A detail page as the service writes it: paragraphs with a line height of 1.5, then pictures.
StubReply detailPage(const QByteArray& pictures) {
    return page(
        "<html><head><style>body{margin:8px}img{width:100%}p{font-size:14px;line-height:1.5}"
        "</style></head><body><p>黑森林慕斯蛋糕 6寸，生日蛋糕提前一天预订。</p><p>商家：甜心烘焙坊。</p>"
        "<p>凭商品领取码到店领取，过期作废。</p>" +
        pictures + "</body></html>");
}

// Rows of the picture that show red: the pictures' drawn height.
int redRows(const QImage& shot) {
    int rows = 0;
    for (int y = 0; y < shot.height(); ++y) {
        bool red = false;
        for (int x = 0; x < shot.width() && !red; ++x) {
            red = shot.pixelColor(x, y) == QColor(Qt::red);
        }
        rows += red ? 1 : 0;
    }
    return rows;
}

// The view's height is what its page lays out: the text and each picture at the size it is drawn,
// no blank band after the text or around the pictures, whether the pictures are in or on their way.
TEST_F(WebViewTest, TheContentHeightIsThePagesTextAndPicturesAsDrawn) {
    web.setShowsScrollIndicators(false);
    server.setReply("/text", detailPage({}));
    load("/text");
    const double textHeight = web.contentHeight();

    StubReply small = StubReply::png(Qt::red, {200, 100});
    StubReply wide = StubReply::png(Qt::red, {800, 400});
    small.held = wide.held = true;
    server.setReply("/small.png", small);
    server.setReply("/wide.png", wide);
    server.setReply("/pictures", detailPage("<img src=\"/small.png\"><img src=\"/wide.png\">"));
    QList<double> told;
    QObject::connect(&web, &WebView::contentHeightChanged, [&told](double height) { told.append(height); });
    loads.finished = 0;
    web.loadRequest(QUrl(server.origin() + "/pictures"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestsTo("/wide.png").size() == 1; }));
    // Pictures on their way take a line each, no more.
    EXPECT_TRUE(web.isLoading());
    EXPECT_EQ(loads.finished, 0);
    EXPECT_LT(web.contentHeight(), textHeight + 2 * 30);

    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished == 1; }));
    const double height = web.contentHeight();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty() && told.last() == height; }));
    web.setFrame({0, 0, 320, height});
    const int drawn = redRows(shown(web));
    // The small picture at its size, the wide one at the page's width (800 x 400 at about 300 wide).
    EXPECT_NEAR(drawn, 100 + 150, 8);
    // A few points per picture for the line it sits on.
    EXPECT_NEAR(height, textHeight + drawn, 2 * 6);
}

// The page drawn at the view's width, and its height.
std::pair<QImage, double> drawn(QTextDocument* document) {
    const double height = document->size().height();
    QImage image(int(document->textWidth()), int(height) + 1, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document->drawContents(&painter);
    return {image, height};
}

// Text the view lays out without shaping draws exactly as shaped text: Chinese pages skip the shaper
// where it changes nothing, and text it changes (kerning, ligatures, marks) keeps it.
TEST_F(WebViewTest, TextLaidOutWithoutShapingDrawsAsShapedText) {
    const struct {
        const char* name;
        QByteArray body;
    } pages[] = {
        {"Chinese with digits and full-width signs",
         "<h1>双人麻辣火锅套餐</h1><p>第1段：午市晚市通用，含毛肚鸭肠。凭领取码到店领取（过期作废）！</p>"
         "<p><b>价格99元</b> 《须知》「限时」100 份</p>"},
        {"kana and hangul", "<p>ひらがな カタカナ 한국어 中文</p>"},
        {"Latin that kerns", "<p>AV To Wa office fi fl. 毛肚 Very good</p>"},
        {"ASCII punctuation in a font that kerns it",
         "<p style=\"font-family:'WenQuanYi Micro Hei'\">好评.[很好],[9.9] \"{再来}\" '…'</p>"},
        {"accents and emoji", "<p>Cafe\u0301 ☕ 😀 火锅</p>"},
        {"numbered and lettered lists in a font that kerns their markers",
         "<ol style=\"font-family:'WenQuanYi Micro Hei'\"><li>毛肚</li><li>AV "
         "To</li><li>鸭肠</li><li>火锅</li>"
         "<li>好评</li><li>午市</li><li>晚市</li></ol><ol type=\"a\"><li>鸭肠</li><li>毛肚</li></ol>"
         "<ol type=\"I\"><li>须知</li><li>领取</li><li>作废</li><li>预约</li></ol>"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        server.setReply("/page", ::page("<html><body>" + page.body + "</body></html>"));
        loads.finished = 0;
        load("/page");
        QTextDocument* shown = web.findChild<QTextBrowser*>()->document();
        const std::unique_ptr<QTextDocument> shaped(shown->clone());
        shaped->setTextWidth(shown->textWidth());
        QTextCursor all(shaped.get());
        all.select(QTextCursor::Document);
        QTextCharFormat shapedFormat;
        shapedFormat.setFontStyleStrategy(QFont::PreferDefault);
        all.mergeCharFormat(shapedFormat);
        const auto [shownImage, shownHeight] = drawn(shown);
        const auto [shapedImage, shapedHeight] = drawn(shaped.get());
        EXPECT_EQ(shownHeight, shapedHeight);
        EXPECT_TRUE(shownImage == shapedImage);
    }
}

// A detail page of thousands of paragraphs: milliseconds to build and to lay out.
StubReply longPage(int paragraphs) {
    QByteArray body = "<html><body>";
    for (int i = 0; i < paragraphs; ++i) {
        body += "<p>第" + QByteArray::number(i) + "段：凭商品领取码到店领取，过期作废。</p>";
    }
    return page(body + "</body></html>");
}

// A long page is laid out a slice at a time while the event loop goes on turning, and its load
// finishes once it is laid out to its end.
TEST_F(WebViewTest, ALongPageIsLaidOutBetweenOtherEvents) {
    server.setReply("/long", longPage(3000));
    const QTextBrowser* browser = web.findChild<QTextBrowser*>();
    int turnsWhileLayingOut = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (!browser->document()->isEmpty() && loads.finished == 0) {
            ++turnsWhileLayingOut;
        }
    });
    QList<double> told;
    QObject::connect(&web, &WebView::contentHeightChanged, [&told](double height) { told.append(height); });
    turn.start();
    load("/long");
    EXPECT_EQ(loads.finished, 1);
    EXPECT_GT(turnsWhileLayingOut, 2);
    // The layout tells the page's last size from a timer of its own, after the load may have finished.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !told.isEmpty() && told.last() == web.contentHeight(); }));
    EXPECT_GT(web.contentHeight(), 3000 * 20);
}

// How far the layout has got into `document`: the text of the blocks it has laid out, which it lays out
// in their order.
int laidOutTo(const QTextDocument* document) {
    int low = 0;
    int high = document->blockCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        const QTextLayout* layout = document->findBlockByNumber(middle).layout();
        if (layout != nullptr && layout->lineCount() > 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low == 0 ? 0 : document->findBlockByNumber(low - 1).position();
}

// Every product reply loads the description again, into a view as tall as the page before: the new
// page is laid out a slice at a time all the same, never a great part of it at once, whatever the
// height of the view and the layout's own steps.
TEST_F(WebViewTest, APageThatReplacesALongOneInATallViewIsLaidOutInSlices) {
    server.setReply("/long", longPage(19'000));
    QWidget window;
    window.resize(320, 568);
    WebView view(QRectF(0, 0, 320, 400));
    view.setParent(&window);
    view.setShowsScrollIndicators(false);
    WebViewLoads viewLoads;
    view.setDelegate(&viewLoads);
    window.show();
    view.loadRequest(QUrl(server.origin() + "/long"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewLoads.finished > 0; }, 60'000));
    view.setFrame({0, 0, 320, view.contentHeight()});
    QTest::qWait(50);

    const QTextBrowser* browser = view.findChild<QTextBrowser*>();
    const QTextDocument* first = browser->document();
    int laidOut = 0;
    int largestStep = 0;
    QTimer turn;
    turn.setInterval(0);
    QObject::connect(&turn, &QTimer::timeout, [&] {
        if (browser->document() != first) {
            const int now = laidOutTo(browser->document());
            largestStep = std::max(largestStep, now - laidOut);
            laidOut = now;
        }
    });
    turn.start();
    viewLoads.finished = 0;
    view.loadRequest(QUrl(server.origin() + "/long"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewLoads.finished > 0; }, 30'000));
    turn.stop();
    const int length = browser->document()->characterCount();
    EXPECT_GT(laidOut, length * 9 / 10);
    EXPECT_LT(largestStep, length / 10) << "of " << length;
}

// The page is built off the main thread; one that comes back after its view has gone, or after
// another load has started, is dropped.
TEST_F(WebViewTest, APageBuiltAfterItsViewHasGoneOrAnotherLoadHasStartedIsDropped) {
    // Long enough to be still on its way when the reply's callback has returned.
    server.setReply("/long", longPage(10000));
    StubReply second = page("<p>第二页</p>");
    second.held = true;
    server.setReply("/short", second);
    auto gone = std::make_unique<WebView>(QRectF(0, 0, 320, 400));
    gone->loadRequest(QUrl(server.origin() + "/long"));
    web.loadRequest(QUrl(server.origin() + "/long"));
    ASSERT_TRUE(QTest::qWaitFor([] { return net::requestsInFlight() == 0; }));
    ASSERT_TRUE(web.plainText().isEmpty());
    gone.reset();
    web.loadRequest(QUrl(server.origin() + "/short"));
    QTest::qWait(300);
    EXPECT_EQ(loads.finished, 0);
    EXPECT_TRUE(web.plainText().isEmpty());

    server.releaseHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished == 1; }));
    EXPECT_TRUE(web.plainText() == QStringLiteral("第二页"));
}

// A newer page does not wait for the one it replaced: the builder stops on that one, however long
// it would take.
TEST_F(WebViewTest, ANewerPageShowsWithoutWaitingForTheOneItReplaced) {
    QByteArray tagsLeftOpen;
    for (int i = 0; i < 1'500'000; ++i) {
        tagsLeftOpen += "<div><span>";
    }
    server.setReply("/open-tags", page("<p>旧</p>" + tagsLeftOpen.left(7'000'000)));
    server.setReply("/next", page("<p>新的页面</p>"));
    web.loadRequest(QUrl(server.origin() + "/open-tags"));
    ASSERT_TRUE(QTest::qWaitFor([] { return net::requestsInFlight() == 0; }));
    // The builder stopping on the old page, and building the new one, on its own thread.
    const cpu_time::Timer clock(cpu_time::Scope::WholeProcess);
    load("/next");
    EXPECT_EQ(loads.finished, 1);
    EXPECT_TRUE(web.plainText() == QStringLiteral("新的页面"));
    EXPECT_LT(clock.elapsed(), 2000);
}

// The break opportunities the view gives a long run of the page are not the page's text: a copy
// leaves them out.
TEST_F(WebViewTest, ACopyOfThePageLeavesOutTheBreaksOfItsLongRuns) {
    server.setReply("/long-run", page("<p>" + QByteArray(300, 'a') + "</p>"));
    load("/long-run");
    QTextBrowser* browser = web.findChild<QTextBrowser*>();
    browser->selectAll();
    browser->copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(300, u'a'));
}

TEST_F(WebViewTest, AFailedLoadIsReportedAndKeepsThePage) {
    server.setReply("/ok", page("<p>原来的页面</p>"));
    load("/ok");
    loads.finished = 0;
    load("/missing");
    EXPECT_EQ(loads.failed, 1);
    EXPECT_TRUE(web.plainText().contains(QStringLiteral("原来的页面")));
}

TEST_F(WebViewTest, LinksOutsideTheServiceGoToTheUrlOpener) {
    server.setReply("/first", page("<p>first</p>"));
    server.setReply("/second", page("<p>second</p>"));
    load("/first");
    loads.finished = 0;

    tapLink("http://elsewhere.example/offer");
    tapLink("tel:025-8888");
    EXPECT_EQ(opened, QList<QUrl>({QUrl("http://elsewhere.example/offer"), QUrl("tel:025-8888")}));
    EXPECT_TRUE(web.plainText().contains("first"));

    tapLink("/second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished == 1; }));
    EXPECT_TRUE(web.plainText().contains("second"));
    EXPECT_EQ(opened.size(), 2);
}
