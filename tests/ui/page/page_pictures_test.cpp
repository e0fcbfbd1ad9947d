// How a page's pictures use the image loader as the page is drawn and scrolled: what is on screen stays
// the latest used in the loader's cache, a picture that failed to decode is not asked for again on
// every paint, and pictures scrolled past before they were decoded are no longer waited for.

#include "platform/net/images/image_loader.h"
#include "platform/ui/page/web_view.h"
#include "tests/support/stub/stub_server.h"
#include "tests/ui/page/web_view_loads.h"

#include "tests/net/images/picture_files.h"
#include "tests/support/driver/driver.h"
#include "tests/support/stall_meter.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>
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

// The bands of a tall picture serve only the view that drew them: they leave the loader's cache with
// it, while a picture drawn whole stays there for whoever shows it next.
TEST_F(PagePicturesTest, TheBandsOfATallPictureLeaveTheLoadersCacheWithItsView) {
    server.setReply("/small.png", StubReply::png(Qt::green, {300, 200}));
    server.setReply("/tall.png", StubReply::png(Qt::red, {300, 20'000}));
    open("<img src=\"/small.png\">");
    paint(0);
    ASSERT_TRUE(settled());
    const qint64 small = loader.memoryCacheBytes();
    ASSERT_GT(small, 0);
    {
        StubReply page;
        page.body = "<html><body style=\"margin:0\"><img src=\"/tall.png\"></body></html>";
        page.contentType = "text/html; charset=utf-8";
        server.setReply("/tall", page);
        ui::WebView tall{QRectF(0, 0, kViewWidth, 480)};
        WebViewLoads tallLoads;
        tall.setDelegate(&tallLoads);
        tall.loadRequest(QUrl(server.origin() + "/tall"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return tallLoads.finished > 0; }, 20'000));
        tall.setFrame({0, 0, double(kViewWidth), tall.contentHeight()});
        for (int top = 0; top < 20'000; top += 5'000) {
            (void)tall.grab(QRect(0, top, kViewWidth, kScreenHeight));
            ASSERT_TRUE(settled());
        }
        ASSERT_GT(loader.memoryCacheBytes(), small + 300 * 10'000 * 4);
    }
    EXPECT_EQ(loader.memoryCacheBytes(), small);
}

// An SVG that gives no size, or a width in percent and no view box, shows at 100 x 100 points, its
// drawing in points from its top left corner.
TEST_F(PagePicturesTest, AnSvgWithoutASizeShowsAt100By100) {
    for (const QByteArray& attributes : {QByteArray(), QByteArray("width=\"100%\"")}) {
        SCOPED_TRACE(attributes.toStdString());
        loader.clearCache();
        loads.finished = 0;
        server.setReply("/plain.svg", {200,
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes +
                                           "><rect width=\"50\" height=\"50\" fill=\"red\"/></svg>",
                                       "image/svg+xml"});
        open("<img src=\"/plain.svg\">");
        paint(0);
        ASSERT_TRUE(settled());
        EXPECT_GE(web.contentHeight(), 100);
        EXPECT_LT(web.contentHeight(), 130);
        const QImage shot = web.grab(QRect(0, 0, kViewWidth, int(web.contentHeight()))).toImage();
        int red = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                red += shot.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
            }
        }
        EXPECT_EQ(red, 50 * 50);
    }
}

namespace {

// What the heap holds, and what of the process is in memory, which includes what the heap keeps freed.
struct Memory {
    qint64 heapBytes;
    qint64 residentBytes;

    static Memory now() {
        QFile status(QStringLiteral("/proc/self/statm"));
        status.open(QIODevice::ReadOnly);
        const QList<QByteArray> fields = status.readAll().split(' ');
        return {qint64(::mallinfo2().uordblks), fields.value(1).toLongLong() * ::sysconf(_SC_PAGESIZE)};
    }
};

// A page shown as the goods detail shows it: in a window of the phone's size, the view in it before
// the page comes; it waits as the app's event loop does, never sleeping while the pictures come.
class PageInWindow {
    QWidget _window; // made first and gone last: it holds the view

public:
    PageInWindow() {
        _window.resize(kViewWidth, kScreenHeight);
        web.setParent(&_window);
        _window.show();
        web.setShowsScrollIndicators(false);
        web.setDelegate(&_loads);
    }

    [[nodiscard]] bool open(const QUrl& url) {
        web.loadRequest(url);
        return driver::waitFor([this] { return _loads.finished > 0; }, 60'000);
    }
    // As the goods detail does once the page is in: the view takes the page's height, and the window
    // draws the screen of it that scrolling to `top` shows, waiting for its pictures.
    [[nodiscard]] bool showFrom(double top) {
        web.setFrame({0, -top, double(kViewWidth), web.contentHeight()});
        _window.repaint();
        return driver::waitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; }, 30'000);
    }
    [[nodiscard]] QColor colourAt(const QPoint& point) { return _window.grab().toImage().pixelColor(point); }

    ui::WebView web{QRectF(0, 0, kViewWidth, kScreenHeight)};

private:
    WebViewLoads _loads;
};

// Hundreds and thousands of pictures in one paragraph: their sizes come in and lay the page out again a
// slice at a time, with no step of the main thread near a tenth of a second, every picture at its size,
// on a line of its own where two are wider than a line and in rows where they are icons; what the page
// took goes back once it is left. Fifty thousand are more than the page keeps, and the size of each of
// their hundred pictures comes in for hundreds of them at once.
struct ParagraphOfPictures {
    const char* name;
    int pictures;
    int sources;
    QSize size{200, 40};
};

void PrintTo(const ParagraphOfPictures& paragraph, std::ostream* out) {
    *out << paragraph.name;
}

class PagePicturesOfOneParagraph : public ::testing::TestWithParam<ParagraphOfPictures> {};

} // namespace

TEST_P(PagePicturesOfOneParagraph, SizesArriveWithoutStallingAndTheirMemoryGoesBack) {
    const ParagraphOfPictures& paragraph = GetParam();
    net::ImageLoader::shared().clearCache();
    StubServer server;
    server.setReply("/many.png", StubReply::png(Qt::red, paragraph.size));
    QByteArray body = "<html><body><p>";
    for (int i = 0; i < paragraph.pictures; ++i) {
        body += "<img src=\"/many.png?" + QByteArray::number(i % paragraph.sources) + "\">";
    }
    server.setReply("/detail", {200, body + "</p></body></html>", "text/html; charset=utf-8"});
    server.setReply("/first", {200, "<p>首页</p><img src=\"/many.png\">", "text/html; charset=utf-8"});
    // What a process sets up for its first page (fonts, the network, the decoding threads) is no part
    // of what a page keeps.
    ASSERT_TRUE(PageInWindow().open(QUrl(server.origin() + "/first")));
    const Memory before = Memory::now();
    {
        PageInWindow shown;
        StallMeter stalls;
        ASSERT_TRUE(shown.open(QUrl(server.origin() + "/detail")));
        const double height = shown.web.contentHeight();
        ASSERT_TRUE(shown.showFrom(0));
        ASSERT_TRUE(shown.showFrom(height - kScreenHeight));
        RecordProperty("longest_stall_ms", int(stalls.longestMilliseconds()));
        std::printf("%s: longest stall %lld ms\n", paragraph.name, stalls.longestMilliseconds());
        EXPECT_LT(stalls.longestMilliseconds(), 100);
        const qsizetype kept =
            shown.web.findChild<QTextBrowser*>()->toPlainText().count(QChar::ObjectReplacementCharacter);
        EXPECT_GE(kept, std::min(paragraph.pictures, 10'000));
        // A row holds as many as its width takes, or one, the pictures before a break at its end.
        const int perRow = std::max(1, kViewWidth / paragraph.size.width());
        const double rows = double(kept) / perRow;
        EXPECT_GE(height, paragraph.size.height() * rows);
        EXPECT_LT(height, paragraph.size.height() * rows * (perRow > 1 ? 1.5 : 1.0) + 2000);
        EXPECT_EQ(shown.colourAt({30, kScreenHeight - 20}), QColor(Qt::red));
    }
    // What the view and its document left to be deleted goes; the test server's record of the
    // requests is no part of what the page kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server.clearRequests();
    const Memory after = Memory::now();
    constexpr qint64 kMegabyte = 1024 * 1024;
    std::printf("kept after the page went: %lld MB of heap, %lld MB in memory\n",
                (after.heapBytes - before.heapBytes) / kMegabyte,
                (after.residentBytes - before.residentBytes) / kMegabyte);
    EXPECT_LT(after.heapBytes - before.heapBytes, 8 * kMegabyte);
    EXPECT_LT(after.residentBytes - before.residentBytes, 50 * kMegabyte);
}

INSTANTIATE_TEST_SUITE_P(
    WebView, PagePicturesOfOneParagraph,
    ::testing::Values(ParagraphOfPictures{"5000_pictures_each_of_its_own", 5000, 5000},
                      ParagraphOfPictures{"50000_pictures_of_100", 50'000, 100},
                      ParagraphOfPictures{"500_icons_each_of_its_own", 500, 500, {16, 16}}),
    [](const ::testing::TestParamInfo<ParagraphOfPictures>& info) { return info.param.name; });

// Pages of heavy pictures read to the end, as the goods detail shows them: 8 s after the page has gone,
// the process holds no more than 80 MB beyond what it held before, its decoded-picture cache
// included. The files come from a server of a process of its own, so that serving them is no part
// of what is measured.
namespace {

// A folder served over HTTP by a process of its own.
class FolderServer {
public:
    FolderServer() {
        _process.setProgram(QStringLiteral("/usr/bin/python3"));
        _process.setArguments({QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                               QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--directory"), _folder.path()});
        _process.setStandardErrorFile(QProcess::nullDevice());
        _process.start();
        // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
        const QRegularExpression served(QStringLiteral("port (\\d+)"));
        (void)driver::waitFor(
            [&] {
                _output += _process.readAllStandardOutput();
                const QRegularExpressionMatch match = served.match(QString::fromUtf8(_output));
                if (match.hasMatch()) {
                    _origin = QStringLiteral("http://127.0.0.1:") + match.captured(1);
                }
                return !_origin.isEmpty() || _process.state() == QProcess::NotRunning;
            },
            20'000);
    }
    ~FolderServer() {
        _process.kill();
        _process.waitForFinished();
    }
    FolderServer(const FolderServer&) = delete;
    FolderServer& operator=(const FolderServer&) = delete;

    [[nodiscard]] QString origin() const { return _origin; }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(_folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

private:
    QTemporaryDir _folder;
    QProcess _process;
    QByteArray _output;
    QString _origin;
};

// A picture whose rows are of many colours, `noisy` of them in all, and grey past them, so that its
// file is some megabytes.
QImage partlyNoisy(const QSize& size, QImage::Format format, double noisy) {
    QImage image(size, format);
    image.fill(Qt::gray);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        if (y % 100 >= noisy * 100) {
            continue;
        }
        uchar* line = image.scanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x) {
            line[x] = uchar(random.bounded(4) * 64 + y % 64);
        }
    }
    return image;
}

// 160,000 squares of two units, each of its own colour.
QByteArray svgOfSquares() {
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\">\n";
    for (int i = 0; i < 160'000; ++i) {
        svg += "<rect x=\"" + QByteArray::number(i % 400 * 2) + "\" y=\"" + QByteArray::number(i / 400 * 2) +
               "\" width=\"2\" height=\"2\" fill=\"#" + QByteArray::number(0x100000 + i * 37, 16) + "\"/>\n";
    }
    return svg + "</svg>\n";
}

struct HeavyPage {
    const char* name;
    // Writes the page's files and answers the page's body.
    std::function<QByteArray(const FolderServer&)> serve;
};

void PrintTo(const HeavyPage& page, std::ostream* out) {
    *out << page.name;
}

// `count` pictures of the file at `path`, each its own URL.
QByteArray copiesOf(const QString& path, int count) {
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        body += "<img src=\"" + path.toUtf8() + "?" + QByteArray::number(i) + "\"><br>";
    }
    return body;
}

const HeavyPage kHeavyPages[] = {
    {"five_svgs_of_160000_squares",
     [](const FolderServer& server) -> QByteArray {
         server.write(QStringLiteral("squares.svg"), svgOfSquares());
         return copiesOf(QStringLiteral("/squares.svg"), 5);
     }},
    {"25_pictures_of_300_by_20000",
     [](const FolderServer& server) -> QByteArray {
         server.write(QStringLiteral("tall.png"),
                      picturefiles::written(partlyNoisy({300, 20'000}, QImage::Format_RGB32, 0.3), "png"));
         return copiesOf(QStringLiteral("/tall.png"), 25);
     }},
    // Of each format Qt decodes whole or a row at a time, pictures whose decoder would take just less
    // than it may.
    {"20_pictures_just_under_the_decoding_bounds",
     [](const FolderServer& server) -> QByteArray {
         server.write(QStringLiteral("colour.png"),
                      picturefiles::written(partlyNoisy({5000, 5000}, QImage::Format_RGB32, 0.3), "png"));
         QImage palette = partlyNoisy({4480, 4480}, QImage::Format_Indexed8, 0.4);
         QList<QRgb> colours;
         for (int i = 0; i < 256; ++i) {
             colours.append(qRgb(i, 255 - i, i / 2));
         }
         palette.setColorTable(colours);
         server.write(QStringLiteral("palette.png"), picturefiles::written(palette, "png"));
         server.write(
             QStringLiteral("grey.jpg"),
             picturefiles::written(partlyNoisy({8000, 8000}, QImage::Format_Grayscale8, 0.18), "jpeg"));
         server.write(QStringLiteral("screen.gif"), picturefiles::gifOf({3500, 3500}));
         QByteArray body;
         for (const char* name : {"/colour.png", "/palette.png", "/grey.jpg", "/screen.gif"}) {
             body += copiesOf(QLatin1String(name), 5);
         }
         return body;
     }},
};

class HeavyPicturesPage : public ::testing::TestWithParam<HeavyPage> {};

} // namespace

TEST_P(HeavyPicturesPage, ReadToTheEndGivesItsMemoryBackOnceItHasGone) {
    const HeavyPage& heavy = GetParam();
    net::ImageLoader::shared().clearCache();
    FolderServer server;
    ASSERT_FALSE(server.origin().isEmpty());
    server.write(QStringLiteral("detail.html"),
                 "<html><body><p>商品详情</p>" + heavy.serve(server) + "</body></html>");
    server.write(QStringLiteral("first.html"),
                 "<html><body><p>首页</p><img src=\"/first.png\"></body></html>");
    server.write(QStringLiteral("first.png"),
                 picturefiles::written(partlyNoisy({60, 40}, QImage::Format_RGB32, 1), "png"));
    // What a process sets up for its first page (fonts, the network, the decoding threads) is no part
    // of what a page keeps.
    ASSERT_TRUE(PageInWindow().open(QUrl(server.origin() + "/first.html")));
    const Memory before = Memory::now();
    {
        PageInWindow shown;
        StallMeter stalls;
        ASSERT_TRUE(shown.open(QUrl(server.origin() + "/detail.html")));
        const double height = shown.web.contentHeight();
        for (double top = 0; top < height; top += kScreenHeight) {
            ASSERT_TRUE(shown.showFrom(std::min(top, height - kScreenHeight)));
        }
        std::printf("%s: longest stall %lld ms\n", heavy.name, stalls.longestMilliseconds());
        EXPECT_LT(stalls.longestMilliseconds(), 100);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(8000);
    const Memory after = Memory::now();
    constexpr qint64 kMegabyte = 1024 * 1024;
    std::printf("%s: %lld MB in memory before, %lld MB more 8 s after the page went\n", heavy.name,
                before.residentBytes / kMegabyte, (after.residentBytes - before.residentBytes) / kMegabyte);
    EXPECT_LE(after.residentBytes - before.residentBytes, 80 * kMegabyte);
}

INSTANTIATE_TEST_SUITE_P(WebView, HeavyPicturesPage, ::testing::ValuesIn(kHeavyPages),
                         [](const ::testing::TestParamInfo<HeavyPage>& info) { return info.param.name; });
