#include "platform/net/images/image_loader.h"
#include "platform/ui/controls/image_view.h"
#include "platform/ui/lists/image_loading.h"
#include "tests/support/stub/stub_server.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace ui;
using teststub::StubReply;
using teststub::StubServer;

namespace {

StubReply imageReply(const QColor& color, int delayMilliseconds = 0) {
    StubReply reply = StubReply::png(color);
    reply.delayMilliseconds = delayMilliseconds;
    return reply;
}

QPixmap filled(const QColor& color) {
    QPixmap pixmap(4, 4);
    pixmap.fill(color);
    return pixmap;
}

// No colour while the view shows nothing.
QColor shown(const ImageView& view) {
    const QImage image = view.image().toImage();
    return image.isNull() ? QColor() : image.pixelColor(0, 0);
}

struct ImageLoadingTest : ::testing::Test {
    void SetUp() override { net::ImageLoader::shared().clearCache(); }
    QUrl url(const QString& path) const { return QUrl(server.origin() + path); }
    [[nodiscard]] static bool settled() {
        return QTest::qWaitFor([] { return net::ImageLoader::shared().loadsInFlight() == 0; });
    }

    StubServer server;
    // Made with a picture of its own, as the screens' views are; a picture is loaded at its size.
    ImageView view{filled(Qt::blue)};
};

} // namespace

TEST_F(ImageLoadingTest, AReusedViewEndsWithItsLastUrlsImage) {
    // The first row's picture arrives after the second's.
    server.setReply("/first.png", imageReply(Qt::red, 200));
    server.setReply("/second.png", imageReply(Qt::green));
    setImageWithURLPlaceholderImage(&view, url("/first.png"), filled(Qt::gray));
    setImageWithURLPlaceholderImage(&view, url("/second.png"), filled(Qt::gray));
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(settled());
    EXPECT_EQ(shown(view), QColor(Qt::green));

    // The replaced picture was not decoded for nobody: it comes from the disk, not the service.
    setImageWithURL(&view, url("/first.png"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return shown(view) == QColor(Qt::red); }));
    EXPECT_EQ(server.requestsTo("/first.png").size(), 1);
    // Shown before: from memory at once, with no load left behind to run or clean up (a reused list
    // cell pays for nothing else).
    setImageWithURLPlaceholderImage(&view, url("/second.png"), filled(Qt::gray));
    EXPECT_EQ(shown(view), QColor(Qt::green));
    EXPECT_EQ(net::ImageLoader::shared().loadsInFlight(), 0);
}

// A picture is decoded for the box the view draws it in: a view drawn at a new size gets its picture
// decoded again, sharp at that size.
TEST_F(ImageLoadingTest, AResizedViewGetsItsPictureDecodedAgainAtItsNewSize) {
    server.setReply("/large.png", StubReply::png(Qt::red, {400, 400}));
    ImageView resized(QRectF(0, 0, 100, 100));
    setImageWithURL(&resized, url("/large.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !resized.image().isNull(); }));
    const qreal ratio = resized.devicePixelRatioF();
    EXPECT_EQ(resized.image().size(), QSize(100, 100) * ratio);

    resized.setFrame({0, 0, 200, 150});
    (void)resized.grab();
    ASSERT_TRUE(QTest::qWaitFor([&] { return resized.image().size() == QSize(200, 150) * ratio; }));
    EXPECT_EQ(server.requestsTo("/large.png").size(), 1);
}

// A reused view shows nothing of its last picture: neither while the next one loads nor for good when
// the next URL fails, answers no image or is empty. It shows the placeholder given, or the picture it
// was made with.
TEST_F(ImageLoadingTest, AReusedViewShowsNothingOfItsLastPicture) {
    server.setReply("/last.png", imageReply(Qt::red));
    StubReply html;
    html.body = "<html><body>旧页面</body></html>";
    html.contentType = "text/html";
    const struct {
        const char* path;
        StubReply reply;
    } cases[] = {{"/gone.png", StubReply::json("", 404)}, {"/page.png", html}, {nullptr, {}}};
    for (const QPixmap& placeholder : {filled(Qt::gray), QPixmap()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.path ? c.path : "no URL") +
                         (placeholder.isNull() ? "" : ", placeholder"));
            setImageWithURL(&view, url("/last.png"));
            ASSERT_TRUE(QTest::qWaitFor([this] { return shown(view) == QColor(Qt::red); }));
            const qsizetype requested = server.requests().size();
            QUrl next;
            if (c.path) {
                server.setReply(c.path, c.reply);
                next = url(c.path);
            }
            setImageWithURLPlaceholderImage(&view, next, placeholder);
            const QColor expected = placeholder.isNull() ? QColor(Qt::blue) : QColor(Qt::gray);
            EXPECT_EQ(shown(view), expected);
            if (c.path) {
                ASSERT_TRUE(server.waitForRequests(requested + 1));
            }
            ASSERT_TRUE(settled());
            EXPECT_EQ(shown(view), expected);
        }
    }
}

TEST_F(ImageLoadingTest, ALoadOnAViewThatIsGoneIsDropped) {
    server.setReply("/late.png", imageReply(Qt::blue, 100));
    auto* doomed = new ImageView(QRectF(0, 0, 4, 4));
    setImageWithURL(doomed, url("/late.png"));
    delete doomed;
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(settled());
}
