/*
 * Drives a WebView against a stub HTTP server and checks what it shows, what it fetches and where
 * tapped links go. Each test registers replies on the server, loads a path and waits until the
 * delegate reports a finished or failed load. Link taps are emitted straight from the view's inner
 * QTextBrowser. SetUp points the service's API host at the stub server and routes the UrlOpener
 * into a list so opened links can be compared, and TearDown clears that handler again.
 */
#include "platform/foundation/settings.h"
#include "platform/kits/url_opener/url_opener.h"
#include "platform/net/images/image_loader.h"
#include "platform/ui/lists/web_view.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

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

// Encodes a solid red PNG of the given size into the reply body; the screenshot check looks for
// exactly this red.
StubReply redPicture(QSize size = {40, 40}) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    StubReply reply;
    QBuffer buffer(&reply.body);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    reply.contentType = "image/png";
    return reply;
}

// Counts delegate callbacks; load() waits on their sum, so it returns as soon as either count is
// above zero.
class Loads : public WebViewDelegate {
public:
    void webViewDidFinishLoad(WebView* /*webView*/) override { ++finished; }
    void webViewDidFailLoadWithError(WebView* /*webView*/, const foundation::Error& /*error*/) override {
        ++failed;
    }
    int finished = 0;
    int failed = 0;
};

struct WebViewTest : ::testing::Test {
    void SetUp() override {
        // Cleared for each test so a picture is fetched from the stub server rather than served
        // from an earlier test's cache.
        net::ImageLoader::shared().clearCache();
        // The API host is the stub's origin, so links to its paths load in the view instead of
        // reaching the opener, as the link test expects.
        foundation::Settings::shared().setValue("service/api_host", server.origin());
        foundation::Settings::shared().setValue("service/web_host", "http://web.invalid");
        web.setDelegate(&loads);
        // Records every URL handed to the opener and reports it as handled.
        kits::UrlOpener::setHandler([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override { kits::UrlOpener::setHandler({}); }

    void load(const QString& path) {
        web.loadRequest(QUrl(server.origin() + path));
        // Fails the test if neither callback fires before qWaitFor's default timeout.
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished + loads.failed > 0; }));
    }
    // Emits the signal directly, as a click on that link would, without any mouse events.
    void tapLink(const QString& href) { Q_EMIT web.findChild<QTextBrowser*>()->anchorClicked(QUrl(href)); }

    StubServer server;
    // A 320 by 400 frame; the wide-picture test checks the layout against these 320 pixels.
    WebView web{QRectF(0, 0, 320, 400)};
    Loads loads;
    QList<QUrl> opened;
};

} // namespace

TEST_F(WebViewTest, ShowsThePageWithItsPictureAndRunsNoScript) {
    server.setReply("/product/getProductDetail/7",
                    page("<html><body><p>赠品详情</p><img src=\"/pic.png\" width=\"40\" height=\"40\">"
                         "<script>document.write('脚本运行了');</script></body></html>"));
    server.setReply("/pic.png", redPicture());
    load("/product/getProductDetail/7");
    EXPECT_EQ(loads.finished, 1);
    EXPECT_EQ(server.requestsTo("/pic.png").size(), 1);
    EXPECT_TRUE(web.plainText().contains(QStringLiteral("赠品详情")));
    EXPECT_FALSE(web.plainText().contains(QStringLiteral("脚本")));
    EXPECT_FALSE(web.plainText().contains(QStringLiteral("document.write")));
    EXPECT_GT(web.contentHeight(), 40);

    // The picture is on screen: some pixel of the view is its red.
    const QImage shot = web.grab().toImage();
    // The scan stops at the first pixel that matches the picture's red.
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
    server.setReply("/wide.png", redPicture({800, 400}));
    load("/product/getProductDetail/8");
    ASSERT_EQ(loads.finished, 1);
    const QTextBrowser* browser = web.findChild<QTextBrowser*>();
    // An 800 pixel wide picture must be scaled down to fit the view's 320 pixels, leaving nothing
    // to scroll sideways.
    EXPECT_LE(browser->document()->idealWidth(), 320);
    EXPECT_EQ(browser->horizontalScrollBar()->maximum(), 0);
    EXPECT_LT(web.contentHeight(), 400);
    EXPECT_GT(web.contentHeight(), 100);
}

TEST_F(WebViewTest, AFailedLoadIsReportedAndKeepsThePage) {
    server.setReply("/ok", page("<p>原来的页面</p>"));
    load("/ok");
    // Without this reset finished stays 1, and the wait in load() would return before the second
    // request ends.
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
    // Both the outside web link and the tel: link reach the opener in tap order, and the page does
    // not change.
    EXPECT_EQ(opened, QList<QUrl>({QUrl("http://elsewhere.example/offer"), QUrl("tel:025-8888")}));
    EXPECT_TRUE(web.plainText().contains("first"));

    // A relative link resolves against the stub server and loads in the view, so nothing more
    // reaches the opener.
    tapLink("/second");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished == 1; }));
    EXPECT_TRUE(web.plainText().contains("second"));
    EXPECT_EQ(opened.size(), 2);
}
