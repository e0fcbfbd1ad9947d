#include "platform/net/images/image_loader.h"
#include "tests/net/images/picture_files.h"
#include "tests/support/cpu_time.h"
#include "tests/support/stall_meter.h"
#include "tests/support/stub/stub_server.h"

#include <QBuffer>
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using net::ImageLoader;
using net::ImageTarget;
using teststub::StubReply;
using teststub::StubServer;

namespace {

QByteArray pngOf(const QColor& color) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

StubReply imageReply(const QColor& color) {
    StubReply reply;
    reply.body = pngOf(color);
    reply.contentType = "image/png";
    return reply;
}

int filesIn(const QString& directory) {
    int count = 0;
    for (QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next()) {
        ++count;
    }
    return count;
}

struct ImageLoaderTest : ::testing::Test {
    void SetUp() override { loader.clearCache(); }

    // Loads and waits for the completion; a null image is a failure.
    QImage load(const QString& path) {
        std::optional<QImage> result;
        loader.loadImage(QUrl(server.origin() + path), {}, [&](const QImage& image) { result = image; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        return result.value_or(QImage());
    }

    StubServer server;
    ImageLoader& loader = ImageLoader::shared();
};

} // namespace

TEST_F(ImageLoaderTest, ACachedImageIsAnsweredWithoutASecondRequest) {
    server.setReply("/a.png", imageReply(Qt::red));
    EXPECT_EQ(load("/a.png").pixelColor(0, 0), QColor(Qt::red));
    EXPECT_GT(loader.diskCacheSize(), 0);

    bool answeredAtOnce = false;
    loader.loadImage(QUrl(server.origin() + "/a.png"), {}, [&](const QImage& image) {
        answeredAtOnce = image.pixelColor(0, 0) == QColor(Qt::red);
    });
    EXPECT_TRUE(answeredAtOnce);
    EXPECT_EQ(server.requestsTo("/a.png").size(), 1);
}

TEST_F(ImageLoaderTest, WaitersForOneUrlShareOneRequest) {
    StubReply slow = imageReply(Qt::blue);
    slow.delayMilliseconds = 100;
    server.setReply("/shared.png", slow);
    int answered = 0;
    const ImageLoader::Ticket cancelled =
        loader.loadImage(QUrl(server.origin() + "/shared.png"), {}, [&](const QImage&) { ADD_FAILURE(); });
    for (int i = 0; i < 3; ++i) {
        loader.loadImage(QUrl(server.origin() + "/shared.png"), {},
                         [&](const QImage& image) { answered += image.isNull() ? 0 : 1; });
    }
    loader.cancel(cancelled);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered == 3; }));
    EXPECT_EQ(server.requestsTo("/shared.png").size(), 1);
}

TEST_F(ImageLoaderTest, RefusedOversizedOrNonImageRepliesFailAndAreNotCached) {
    StubReply html;
    html.body = "<html><body>not found</body></html>";
    html.contentType = "text/html";
    // A picture that decodes, with more bytes after it than any picture may have.
    StubReply huge = imageReply(Qt::red);
    huge.body.append(QByteArray(ImageLoader::kMaximumImageBytes, '\0'));
    StubReply streamed = huge;
    streamed.behaviour = StubReply::Behaviour::Trickle;
    streamed.chunkBytes = 1024 * 1024;
    const struct {
        const char* path;
        StubReply reply;
        bool askedAgain;
    } cases[] = {
        {"/missing.png", StubReply::json("", 404), true},
        {"/page.png", html, true},
        {"/cut.png", StubReply::misbehaving(StubReply::Behaviour::Close), true},
        // Larger than any picture may be: not downloaded once more.
        {"/huge.png", huge, false},
        {"/streamed.png", streamed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.setReply(c.path, c.reply);
        EXPECT_TRUE(load(c.path).isNull());
        // Nothing was cached: the next load asks again (Qt may retry a dropped connection once).
        const qsizetype asked = server.requestsTo(c.path).size();
        EXPECT_TRUE(load(c.path).isNull());
        if (c.askedAgain) {
            EXPECT_GT(server.requestsTo(c.path).size(), asked);
        } else {
            EXPECT_EQ(server.requestsTo(c.path).size(), asked);
        }
    }
    EXPECT_EQ(loader.diskCacheSize(), 0);
}

// A picture is decoded for the size it is drawn at, and kept in memory per URL and size; one request
// serves every size, and its size alone is read without decoding it.
TEST_F(ImageLoaderTest, APictureIsDecodedAndKeptPerSizeFromOneRequest) {
    server.setReply("/tall.png", StubReply::png(Qt::red, {300, 4000}));
    const QUrl url(server.origin() + "/tall.png");
    const struct {
        const char* name;
        ImageTarget target;
        QSize decoded;
        qreal ratio;
    } cases[] = {
        {"own size", {}, {300, 4000}, 1},
        {"stretched over a cell", {{100, 100}, Qt::IgnoreAspectRatio, 2}, {100, 100}, 2},
        {"fitted in a cell", {{100, 100}, Qt::KeepAspectRatio, 1}, {8, 100}, 1},
        {"covering a banner", {{320, 185}, Qt::KeepAspectRatioByExpanding, 1}, {300, 185}, 1},
        {"larger than the picture", {{600, 8000}, Qt::IgnoreAspectRatio, 1}, {300, 4000}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QImage> result;
        loader.loadImage(url, c.target, [&](const QImage& image) { result = image; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
        EXPECT_EQ(result->size(), c.decoded);
        EXPECT_EQ(result->devicePixelRatio(), c.ratio);
        EXPECT_EQ(result->pixelColor(result->width() / 2, result->height() / 2), QColor(Qt::red));
        EXPECT_EQ(loader.cachedImage(url, c.target).size(), c.decoded);
    }
    std::optional<QSize> size;
    loader.loadImageSize(url, [&](const QSize& own, bool) { size = own; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return size.has_value(); }));
    EXPECT_EQ(*size, QSize(300, 4000));
    EXPECT_EQ(server.requestsTo("/tall.png").size(), 1);
}

// What the memory cache holds is bounded in bytes; the least recently used picture goes first.
TEST_F(ImageLoaderTest, TheMemoryCacheKeepsTheMostRecentlyUsedPicturesWithinItsBytes) {
    server.setReply("/big.png", StubReply::png(Qt::green, {1500, 1500}));
    const QUrl url(server.origin() + "/big.png");
    const auto target = [](int side) { return ImageTarget{{side, side}, Qt::IgnoreAspectRatio, 1}; };
    const int kinds = int(ImageLoader::kMemoryCacheBytes / (1500 * 1500 * 4)) + 2;
    for (int kind = 0; kind < kinds; ++kind) {
        bool loaded = false;
        loader.loadImage(url, target(1500 - kind), [&](const QImage& image) { loaded = !image.isNull(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }));
        // The second picture is looked at all along.
        if (kind > 1) {
            ASSERT_FALSE(loader.cachedImage(url, target(1499)).isNull());
        }
        EXPECT_LE(loader.memoryCacheBytes(), ImageLoader::kMemoryCacheBytes);
    }
    EXPECT_TRUE(loader.cachedImage(url, target(1500)).isNull());
    EXPECT_FALSE(loader.cachedImage(url, target(1499)).isNull());
    EXPECT_FALSE(loader.cachedImage(url, target(1500 - kinds + 1)).isNull());
}

// A picture that would take more memory than one picture may is decoded smaller, keeping its shape,
// and still drawn at its full size: shrunk, never left out.
TEST_F(ImageLoaderTest, APictureLargerThanMemoryAllowsIsDecodedSmallerNotLeftOut) {
    server.setReply("/huge.png", StubReply::png(Qt::gray, {4000, 3000}, QImage::Format_Grayscale8));
    const QImage decoded = load("/huge.png");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_LE(qint64(decoded.width()) * decoded.height() * 4, ImageLoader::kMaximumDecodedBytes);
    EXPECT_NEAR(decoded.deviceIndependentSize().width(), 4000, 4);
    EXPECT_NEAR(decoded.deviceIndependentSize().height(), 3000, 4);
}

TEST_F(ImageLoaderTest, ClearingTheCacheEmptiesMemoryAndDisk) {
    server.setReply("/b.png", imageReply(Qt::green));
    server.setReply("/c.png", imageReply(Qt::yellow));
    load("/b.png");
    load("/c.png");
    // Written off the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesIn(loader.cacheDirectory()) > 0; }));

    loader.clearCache();
    EXPECT_EQ(loader.diskCacheSize(), 0);
    EXPECT_EQ(filesIn(loader.cacheDirectory()), 0);
    EXPECT_TRUE(loader.cachedImage(QUrl(server.origin() + "/b.png"), {}).isNull());
    EXPECT_EQ(load("/b.png").pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(server.requestsTo("/b.png").size(), 2);
}

TEST_F(ImageLoaderTest, UrlsThatAreNotWebAddressesLoadNothing) {
    for (const QString& text :
         {QString(), QStringLiteral("not a url"), QStringLiteral("file:///etc/passwd")}) {
        bool called = false;
        EXPECT_EQ(loader.loadImage(QUrl(text), {}, [&](const QImage&) { called = true; }), 0u);
        EXPECT_FALSE(called);
    }
    EXPECT_EQ(loader.loadsInFlight(), 0);
}

// The cache holds what the user looked at: its folders and files are the user's alone, also after
// the cache has been cleared and laid out again.
TEST_F(ImageLoaderTest, TheCacheFoldersAndFilesAreOwnerOnly) {
    QDir cacheRoot(loader.cacheDirectory());
    ASSERT_TRUE(cacheRoot.cdUp());
    const QString caches = cacheRoot.absolutePath();
    ASSERT_TRUE(caches.endsWith(QStringLiteral("/Caches"))) << caches.toStdString();
    const auto expectOwnerOnly = [&caches] {
        constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                     QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                     QFileDevice::WriteOther | QFileDevice::ExeOther;
        QStringList entries{caches};
        for (QDirIterator it(caches, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
             it.hasNext();) {
            entries << it.next();
        }
        EXPECT_GT(entries.size(), 3);
        for (const QString& entry : entries) {
            EXPECT_FALSE(QFileInfo(entry).permissions() & kOthers) << entry.toStdString();
        }
    };
    server.setReply("/kept.png", imageReply(Qt::green));
    load("/kept.png");
    // Written off the main thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return filesIn(loader.cacheDirectory()) > 0; }));
    expectOwnerOnly();
    loader.clearCache();
    expectOwnerOnly();
}

// The app may quit while a picture is still on its way. The loader's network thread must end as the
// application shuts down; left running into the process's last steps, it raced their teardown.
TEST(ImageLoaderQuit, APictureStillOnItsWayWhenTheAppQuitsLeavesNoThreadBehind) {
    StubServer server;
    server.setReply("/held.png", StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    QProcess probe;
    probe.start(QStringLiteral(QUELLARY_IMAGE_LOADER_QUIT_PROBE), {server.origin() + "/held.png"});
    ASSERT_TRUE(server.waitForRequests(1));
    probe.write("quit\n");
    ASSERT_TRUE(probe.waitForFinished(60'000));
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "threads left: 0");
}

// Pictures past those the network takes at once from their host wait in line when the app quits:
// the network going down starts none of them on itself.
TEST(ImageLoaderQuit, PicturesWaitingForTheNetworkWhenTheAppQuitsAreLeftWaiting) {
    constexpr int kRequestsPerHost = net::PictureFetcher::kRequestsPerHost;
    StubServer server;
    server.setReply("/held.png", StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    QProcess probe;
    probe.start(QStringLiteral(QUELLARY_IMAGE_LOADER_QUIT_PROBE),
                {server.origin() + "/held.png", QString::number(4 * kRequestsPerHost)});
    ASSERT_TRUE(server.waitForRequests(kRequestsPerHost));
    probe.write("quit\n");
    ASSERT_TRUE(probe.waitForFinished(60'000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), "threads left: 0");
}

// A picture's size is read off the main thread from its first bytes: its text is never inflated, and
// the size comes while the rest of the file is still on its way (into the disk cache, to be drawn).
TEST_F(ImageLoaderTest, ASizeIsReadOffTheMainThreadFromTheFirstBytes) {
    StubReply slow;
    slow.body = picturefiles::pngWithTextChunks(10, 24 * 1024 * 1024);
    slow.body.append(QByteArray(4 * 1024 * 1024 - slow.body.size(), '\0'));
    slow.contentType = "image/png";
    slow.behaviour = StubReply::Behaviour::Trickle;
    slow.chunkBytes = 256 * 1024;
    slow.delayMilliseconds = 100;
    server.setReply("/text.png", slow);
    const QUrl url(server.origin() + "/text.png");

    StallMeter stalls;
    std::optional<QSize> size;
    // Whether the whole file had come, to go into the disk cache, by the time the size did.
    bool wholeFileIn = false;
    loader.loadImageSize(url, [&](const QSize& own, bool) {
        size = own;
        wholeFileIn = loader.diskCacheSize() > 0;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return size.has_value(); }, 20'000));
    EXPECT_EQ(*size, QSize(8, 8));
    EXPECT_FALSE(wholeFileIn);
    EXPECT_LT(stalls.longestMilliseconds(), 100);

    // The picture is drawn from the bytes that went on into the disk cache.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return loader.loadsInFlight() == 0 && loader.diskCacheSize() > 0; }, 20'000));
    EXPECT_EQ(load("/text.png").pixelColor(4, 4), QColor(Qt::red));
    EXPECT_EQ(server.requestsTo("/text.png").size(), 1);
    EXPECT_LT(stalls.longestMilliseconds(), 100);
}

// Sizes are read for a whole page before its pictures are drawn: the disk cache keeps every picture of
// a long page in between, so that each is fetched once.
TEST_F(ImageLoaderTest, EachPictureOfALongPageIsFetchedOnceForItsSizeAndItsPixels) {
    constexpr int kPictures = 30;
    StubReply picture = imageReply(Qt::red);
    // What follows a PNG's end is no part of it: 2.1 MB a picture, 63 MB for the page.
    picture.body.append(QByteArray(2100 * 1024, '\x5a'));
    for (int i = 0; i < kPictures; ++i) {
        server.setReply("/p" + QString::number(i) + ".png", picture);
    }
    int sized = 0;
    for (int i = 0; i < kPictures; ++i) {
        loader.loadImageSize(QUrl(server.origin() + "/p" + QString::number(i) + ".png"),
                             [&](const QSize& size, bool) { sized += size.isValid() ? 1 : 0; });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return sized == kPictures && loader.loadsInFlight() == 0; }, 30'000));
    // Whatever is still on its way lands on the disk before the page is drawn.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return loader.diskCacheSize() >= kPictures * picture.body.size(); }, 30'000));
    for (int i = 0; i < kPictures; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(load("/p" + QString::number(i) + ".png").pixelColor(0, 0), QColor(Qt::red));
    }
    EXPECT_EQ(server.requests().size(), kPictures);
}

// Cancelling the tickets of a page of many pictures takes no longer than asking for them.
TEST_F(ImageLoaderTest, CancellingManyTicketsTakesTimeInProportion) {
    constexpr int kTickets = 20'000;
    StubReply held = imageReply(Qt::red);
    held.held = true;
    server.setReply("/many.png", held);
    const QUrl url(server.origin() + "/many.png");
    QList<ImageLoader::Ticket> tickets;
    for (int i = 0; i < kTickets; ++i) {
        tickets.append(loader.loadImage(url, {{i + 1, 10}, Qt::IgnoreAspectRatio, 1},
                                        [](const QImage&) { ADD_FAILURE(); }));
    }
    const cpu_time::Timer clock;
    for (const ImageLoader::Ticket ticket : std::as_const(tickets)) {
        loader.cancel(ticket);
    }
    EXPECT_LT(clock.elapsed(), 250);
    ASSERT_TRUE(server.waitForRequests(1));
    server.releaseHeld();
    EXPECT_TRUE(QTest::qWaitFor([&] { return loader.loadsInFlight() == 0; }, 20'000));
}

// A size is read only from a reply that will be drawn: a refused reply, one that says it is larger
// than any picture may be, or one that does not tell its length and grows past that, has no size,
// however picture-like its first bytes. One larger than a picture may be is downloaded once.
TEST_F(ImageLoaderTest, RefusedOrOversizedRepliesHaveNoSize) {
    // A picture of more than the first bytes a size is read from.
    StubReply large = StubReply::png(Qt::red, {8, 8});
    large.body.append(QByteArray(256 * 1024, '\0'));
    StubReply missing = large;
    missing.status = 404;
    StubReply huge = large;
    huge.body.append(QByteArray(ImageLoader::kMaximumImageBytes, '\0'));
    StubReply grown = huge;
    grown.behaviour = StubReply::Behaviour::Trickle;
    grown.chunkBytes = 1024 * 1024;
    const struct {
        const char* path;
        StubReply reply;
        qsizetype requests;
    } cases[] = {
        {"/missing.png", missing, 2},
        {"/huge.png", huge, 1},
        {"/grown.png", grown, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.setReply(c.path, c.reply);
        std::optional<QSize> size;
        loader.loadImageSize(QUrl(server.origin() + c.path), [&](const QSize& own, bool sure) {
            if (sure) {
                size = own;
            }
        });
        ASSERT_TRUE(QTest::qWaitFor([&] { return size.has_value(); }, 20'000));
        EXPECT_FALSE(size->isValid());
        EXPECT_TRUE(load(c.path).isNull());
        EXPECT_EQ(server.requestsTo(c.path).size(), c.requests);
    }
}
