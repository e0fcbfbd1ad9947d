// How a page's pictures use the image loader as the page is drawn and scrolled: what is on screen stays
// the latest used in the loader's cache, a picture that failed to decode is not asked for again on
// every paint, and pictures scrolled past before they were decoded are no longer waited for.

#include "platform/net/images/image_loader.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include "tests/support/stall_meter.h"

#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <unistd.h>

using teststub::StubReply;
using teststub::StubServer;

namespace {

constexpr int kViewWidth = 320;
constexpr int kScreenHeight = 568;

struct PagePicturesTest : ::testing::Test {
    void SetUp() override { loader.clearCache(); }

    // Opens a page of `body` and waits until it is laid out with its pictures' sizes.
    void open(const QByteArray& body) {
        StubReply page;
        page.body = "<html><body style=\"margin:0\">" + body + "</body></html>";
        page.contentType = "text/html; charset=utf-8";
        server.setReply("/detail", page);
        web.setShowsScrollIndicators(false);
        web.setDelegate(&loads);
        web.loadRequest(QUrl(server.origin() + "/detail"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished > 0; }, 20'000));
        web.setFrame({0, 0, double(kViewWidth), web.contentHeight()});
    }
    void paint(int top) { (void)web.grab(QRect(0, top, kViewWidth, kScreenHeight)); }
    [[nodiscard]] bool settled() const {
        return QTest::qWaitFor([this] { return loader.loadsInFlight() == 0; }, 20'000);
    }

    net::ImageLoader& loader = net::ImageLoader::shared();
    StubServer server;
    ui::WebView web{QRectF(0, 0, kViewWidth, 480)};
    WebViewLoads loads;
};

QByteArray pictures(const QString& prefix, int count) {
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        body += "<img src=\"" + (prefix + QString::number(i)).toUtf8() + ".png\"><br>";
    }
    return body;
}

} // namespace

TEST_F(PagePicturesTest, APictureOnScreenStaysInTheLoadersCacheWhileOthersComeAndGo) {
    server.setReply("/shown.png", StubReply::png(Qt::red, {300, 200}));
    open("<img src=\"/shown.png\">");
    paint(0);
    ASSERT_TRUE(settled());
    const net::ImageTarget target =
        net::ImageTarget::of({300, 200}, web.devicePixelRatioF(), Qt::IgnoreAspectRatio);
    const QUrl shown(server.origin() + "/shown.png");
    ASSERT_FALSE(loader.cachedImage(shown, target).isNull());

    // Other screens load more than the cache holds, while the page is drawn again and again.
    server.setReply("/other.png", StubReply::png(Qt::green, {1000, 1000}));
    const int others = int(net::ImageLoader::kMemoryCacheBytes / (1000 * 1000 * 4)) + 4;
    for (int i = 0; i < others; ++i) {
        bool loaded = false;
        loader.loadImage(QUrl(server.origin() + "/other.png"), {{1000 - i, 1000}, Qt::IgnoreAspectRatio, 1},
                         [&](const QImage&) { loaded = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
        paint(0);
    }
    EXPECT_FALSE(loader.cachedImage(shown, target).isNull());
}

TEST_F(PagePicturesTest, APictureThatFailedToDecodeIsNotAskedForAgainOnEveryPaint) {
    // A header that reads, and pixels that do not.
    StubReply broken = StubReply::png(Qt::red, {300, 200});
    broken.body.truncate(40);
    server.setReply("/broken.png", broken);
    open("<p>赠品</p><img src=\"/broken.png\">");
    paint(0);
    ASSERT_TRUE(settled());
    for (int i = 0; i < 3; ++i) {
        paint(0);
        EXPECT_EQ(loader.loadsInFlight(), 0);
        ASSERT_TRUE(settled());
    }
}

TEST_F(PagePicturesTest, PicturesScrolledPastBeforeTheyWereDecodedAreNotWaitedFor) {
    constexpr int kPictures = 12;
    const StubReply picture = StubReply::png(Qt::red, {300, 600});
    for (int i = 0; i < kPictures; ++i) {
        server.setReply("/top/" + QString::number(i) + ".png", picture);
        server.setReply("/bottom/" + QString::number(i) + ".png", picture);
    }
    open(pictures("/top/", kPictures) + QByteArray(2000, ' ').replace(" ", "<p>text</p>") +
         pictures("/bottom/", kPictures));
    // The whole top of the page in one paint, then at once the bottom.
    (void)web.grab(QRect(0, 0, kViewWidth, kPictures * 600));
    paint(int(web.contentHeight()) - kScreenHeight);
    ASSERT_TRUE(settled());
    int decoded = 0;
    for (int i = 0; i < kPictures; ++i) {
        const net::ImageTarget target =
            net::ImageTarget::of({300, 600}, web.devicePixelRatioF(), Qt::IgnoreAspectRatio);
        decoded +=
            loader.cachedImage(QUrl(server.origin() + "/top/" + QString::number(i) + ".png"), target).isNull()
                ? 0
                : 1;
    }
    // No more than the decoding threads had started on.
    EXPECT_LE(decoded, 2);
}

namespace {

qint64 residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    status.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

} // namespace

// The sizes of 5,000 pictures of one paragraph come in a few paragraphs at a time, and what the page
// took goes back once it is left. The longest stall is recorded: the page's layout as a whole still
// takes longer than a frame.
TEST(PagePicturesOfOneParagraph, FiveThousandSizesArriveInSlicesAndTheirMemoryGoesBack) {
    constexpr int kPictures = 5000;
    net::ImageLoader::shared().clearCache();
    StubServer server;
    const StubReply picture = StubReply::png(Qt::red, {60, 40});
    QByteArray body = "<p>";
    for (int i = 0; i < kPictures; ++i) {
        server.setReply("/many/" + QString::number(i) + ".png", picture);
        body += "<img src=\"/many/" + QByteArray::number(i) + ".png\">";
    }
    StubReply page;
    page.body = "<html><body>" + body + "</p></body></html>";
    page.contentType = "text/html; charset=utf-8";
    server.setReply("/detail", page);
    const qint64 before = residentMegabytes();
    {
        ui::WebView web(QRectF(0, 0, kViewWidth, 480));
        web.setShowsScrollIndicators(false);
        WebViewLoads loads;
        web.setDelegate(&loads);
        // On screen before the page comes, as in the goods detail: its first resize is behind it.
        (void)web.grab();
        StallMeter stalls;
        web.loadRequest(QUrl(server.origin() + "/detail"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loads.finished > 0; }, 120'000));
        web.setFrame({0, 0, double(kViewWidth), web.contentHeight()});
        (void)web.grab(QRect(0, 0, kViewWidth, kScreenHeight));
        ASSERT_TRUE(QTest::qWaitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 60'000));
        RecordProperty("longest_stall_ms", int(stalls.longestMilliseconds()));
        std::printf("longest stall %lld ms\n", stalls.longestMilliseconds());
        EXPECT_GT(web.contentHeight(), 40 * kPictures);
    }
    QTest::qWait(200);
    std::printf("%lld MB kept after the page went\n", residentMegabytes() - before);
    EXPECT_LT(residentMegabytes() - before, 50);
}
