// How pictures share the network and the disk: a few requests a host at once, pictures that hang
// set apart, pictures nobody waits for any more dropped, and the disk cache written off the main
// thread.

#include "platform/net/images/image_loader.h"
#include "tests/net/images/server_thread.h"
#include "tests/support/stall_meter.h"
#include "tests/support/stub/stub_server.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using net::ImageLoader;
using net::PictureFetcher;
using teststub::StubReply;
using teststub::StubServer;

namespace {

constexpr int kRequestsPerHost = PictureFetcher::kRequestsPerHost;

// Established connections whose server side listens on `port`, as the system counts them.
int connectionsTo(quint16 port) {
    const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    int count = 0;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        (void)file.readLine();
        while (!file.atEnd()) {
            // sl local_address rem_address st ...
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            constexpr auto kEstablished = "01";
            if (fields.size() > 3 && fields.at(1).endsWith(local) && fields.at(3) == kEstablished) {
                ++count;
            }
        }
    }
    return count;
}

// A field of /proc's input and output counts of the main thread.
qint64 ioCount(const char* file, const QByteArray& field) {
    QFile counts(QString::fromLatin1(file));
    if (!counts.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : counts.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':'))) {
            return line.mid(field.size() + 1).trimmed().toLongLong();
        }
    }
    return -1;
}

struct PictureFetchingTest : ::testing::Test {
    void SetUp() override { loader.clearCache(); }

    // Asks for the picture to draw; `loaded` and `failed` count how it ended.
    ImageLoader::Ticket ask(const QString& url) {
        return loader.loadImage(QUrl(url), {},
                                [this](const QImage& image) { ++(image.isNull() ? failed : loaded); });
    }

    ImageLoader& loader = ImageLoader::shared();
    int loaded = 0;
    int failed = 0;
};

} // namespace

// Each host takes six pictures at once, as the network stack keeps six connections to a host, and a
// few hosts' worth go in all: a page of pictures on three hosts comes as fast as they answer.
TEST_F(PictureFetchingTest, EachHostTakesSixPicturesAtOnceAndAFewHostsTakeThemAll) {
    constexpr int kHosts = 5;
    constexpr int kFirstHosts = 3;
    constexpr int kPicturesPerHost = 8;
    std::vector<std::unique_ptr<StubServer>> hosts;
    for (int host = 0; host < kHosts; ++host) {
        auto& server = hosts.emplace_back(std::make_unique<StubServer>());
        server->setHoldsEveryReply(true);
        for (int i = 0; i < kPicturesPerHost; ++i) {
            server->setReply("/p" + QString::number(i) + ".png", StubReply::png(Qt::red));
        }
    }
    const auto askOf = [&](int from, int to) {
        for (int i = 0; i < kPicturesPerHost; ++i) {
            for (int host = from; host < to; ++host) {
                ask(hosts.at(host)->origin() + "/p" + QString::number(i) + ".png");
            }
        }
    };
    const auto asked = [&hosts] {
        qsizetype count = 0;
        for (const auto& server : hosts) {
            count += server->requests().size();
        }
        return count;
    };
    askOf(0, kFirstHosts);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::all_of(hosts.cbegin(), hosts.cbegin() + kFirstHosts,
                           [](const auto& server) { return server->requests().size() == 6; });
    }));
    askOf(kFirstHosts, kHosts);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked() >= PictureFetcher::kRequestsAtOnce; }));
    // Nothing more goes while those are held.
    QTest::qWait(300);
    EXPECT_EQ(asked(), PictureFetcher::kRequestsAtOnce);
    for (const auto& server : hosts) {
        EXPECT_LE(server->requests().size(), kRequestsPerHost);
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& server : hosts) {
                server->releaseHeld();
            }
            return loaded == kHosts * kPicturesPerHost;
        },
        30'000));
    EXPECT_EQ(failed, 0);
}

// Six pictures whose server never answers hold up no other picture of that server: after a few
// seconds of silence they give their places to the next and wait apart, a few at once however many
// hang. Once nobody waits for them, they are fetched no more.
TEST_F(PictureFetchingTest, PicturesThatHangHoldUpNoOther) {
    constexpr int kHung = 30;
    constexpr int kOrdinary = 3;
    StubServer server;
    const auto hungUrl = [&server](int i) -> QString {
        return server.origin() + "/hung/" + QString::number(i) + ".png";
    };
    for (int i = 0; i < kHung; ++i) {
        server.setReply("/hung/" + QString::number(i) + ".png",
                        StubReply::misbehaving(StubReply::Behaviour::NeverAnswer));
    }
    for (int i = 0; i < kOrdinary; ++i) {
        server.setReply("/ordinary/" + QString::number(i) + ".png", StubReply::png(Qt::green));
    }
    QList<ImageLoader::Ticket> hung;
    for (int i = 0; i < kRequestsPerHost; ++i) {
        hung.append(ask(hungUrl(i)));
    }
    ASSERT_TRUE(server.waitForRequests(kRequestsPerHost));
    for (int i = 0; i < kOrdinary; ++i) {
        ask(server.origin() + "/ordinary/" + QString::number(i) + ".png");
    }
    // Whichever comes first: the ordinary pictures, or the hung ones given up for good.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded == kOrdinary || failed > 0; }, 120'000));
    EXPECT_EQ(loaded, kOrdinary);
    EXPECT_EQ(failed, 0);

    for (int i = kRequestsPerHost; i < kHung; ++i) {
        hung.append(ask(hungUrl(i)));
    }
    const auto everyHungAsked = [&] {
        for (int i = 0; i < kHung; ++i) {
            if (server.requestsTo("/hung/" + QString::number(i) + ".png").isEmpty()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(QTest::qWaitFor(everyHungAsked, 120'000));
    // Six in line and six apart, once those given up have closed their connections (the network
    // closes them on its own thread).
    QTest::qWait(500);
    EXPECT_LE(connectionsTo(server.port()), 2 * kRequestsPerHost);
    EXPECT_EQ(failed, 0);

    for (const ImageLoader::Ticket ticket : std::as_const(hung)) {
        loader.cancel(ticket);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return connectionsTo(server.port()) == 0; }, 60'000));
    const qsizetype asked = server.requests().size();
    QTest::qWait(PictureFetcher::kQuietMilliseconds);
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(failed, 0);
}

// A page of large pictures is written to the disk cache off the main thread: the main thread writes
// none of their bytes to the disk and never stalls as they come in.
TEST_F(PictureFetchingTest, PicturesAreWrittenToTheDiskOffTheMainThread) {
    constexpr int kPictures = 16;
    // What follows a PNG's end is no part of it: 8.2 MB a picture.
    StubReply picture = StubReply::png(Qt::blue);
    picture.body.append(QByteArray(8200 * 1024, '\x5a'));
    const ServerThread server([&picture](StubServer& served) {
        for (int i = 0; i < kPictures; ++i) {
            served.setReply("/large/" + QString::number(i) + ".png", picture);
        }
    });
    // Bytes handed to write(), whatever the file system counts of them.
    const qint64 mainBefore = ioCount("/proc/thread-self/io", "wchar");
    if (mainBefore < 0) {
        GTEST_SKIP() << "the system counts no thread's writes";
    }
    StallMeter stalls;
    for (int i = 0; i < kPictures; ++i) {
        loader.loadImage(QUrl(server.origin() + "/large/" + QString::number(i) + ".png"),
                         {{100, 100}, Qt::IgnoreAspectRatio, 1},
                         [this](const QImage& image) { ++(image.isNull() ? failed : loaded); });
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded + failed == kPictures; }, 120'000));
    EXPECT_EQ(loaded, kPictures);
    std::printf("longest stall %lld ms\n", stalls.longestMilliseconds());
    EXPECT_LT(stalls.longestMilliseconds(), 500);
    EXPECT_GE(loader.diskCacheSize(), kPictures * picture.body.size());
    EXPECT_LT(ioCount("/proc/thread-self/io", "wchar") - mainBefore, 1024 * 1024);
}
