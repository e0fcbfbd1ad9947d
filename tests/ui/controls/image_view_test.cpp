/*
 * Tests image loading by resource name and how ImageView sizes, places, redraws and animates a
 * picture. The first test checks that `ui::imageNamed` finds a picture by its bare name or with an
 * extension, and that `ui::pathForResourceOfType` gives an empty path for a missing file. The
 * ImageView tests then check its intrinsic size and the rectangles `imageRectForContentMode` gives
 * for each mode. They draw a view through `drawn` at several pixel ratios and painter scales, and
 * play a GIF between `startAnimating` and `stopAnimating`.
 */
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(ImageTest, NamedImagesComeFromTheResourcesInAnyOfTheirFormats) {
    struct Case {
        QString name;
        QSizeF size;
    };
    const Case cases[] = {{"testSwatch", {10, 9}},
                          {"testSquare", {24, 12}},
                          {"testAnimation", {8, 8}},
                          {"testSwatch.png", {10, 9}},
                          {"noSuchImage", {}}};
    // Each case must yield the picture's size in points, with or without an extension; an unknown
    // name yields an empty size, not a failure.
    for (const Case& c : cases) {
        EXPECT_EQ(ui::imageSize(ui::imageNamed(c.name)), c.size) << c.name.toStdString();
    }
    EXPECT_EQ(ui::imageNamed("testSquare").toImage().pixelColor(5, 5), QColor(255, 128, 0));
    // A found resource comes back as its Qt resource path, and a missing one as an empty string.
    EXPECT_EQ(ui::pathForResourceOfType("testAnimation", "gif"), ":/images/testAnimation.gif");
    EXPECT_EQ(ui::pathForResourceOfType("handshakeMissing", "gif"), "");
}

TEST(ImageViewTest, IntrinsicSizeIsTheImagesAndTouchesAreOff) {
    ui::ImageView view;
    EXPECT_FALSE(view.isUserInteractionEnabled());
    // With no image the view has no intrinsic metric on either axis.
    EXPECT_EQ(view.intrinsicContentSize(),
              QSizeF(ui::View::kNoIntrinsicMetric, ui::View::kNoIntrinsicMetric));
    view.setImage(ui::imageNamed("testSwatch"));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(10, 9));
    // Constructing with an image sizes the frame to that image at the origin.
    const ui::ImageView sized(ui::imageNamed("testSquare"));
    EXPECT_EQ(sized.frame(), QRectF(0, 0, 24, 12));
}

TEST(ImageViewTest, ContentModesPlaceTheImage) {
    const QRectF bounds(0, 0, 100, 50);
    const QSizeF image(20, 20);
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleToFill), bounds);
    // Aspect fit scales by min(100/20, 50/20) = 2.5 to 50x50, then centres across: x = (100 - 50)
    // / 2 = 25.
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleAspectFit),
              QRectF(25, 0, 50, 50));
    // Aspect fill scales by max(100/20, 50/20) = 5 to 100x100, so it overflows vertically: y = (50
    // - 100) / 2 = -25.
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleAspectFill),
              QRectF(0, -25, 100, 100));
    // Centre keeps 20x20 and places it at ((100 - 20) / 2, (50 - 20) / 2) = (40, 15).
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::Center), QRectF(40, 15, 20, 20));
}

// A picture whose left half is `left` and right half `right`.
QPixmap halves(const QColor& left, const QColor& right) {
    QPixmap pixmap(40, 40);
    pixmap.fill(right);
    QPainter(&pixmap).fillRect(0, 0, 20, 40, left);
    return pixmap;
}

// The view drawn into an image at `ratio` device pixels per point, scaled by `scale`.
QImage drawn(ui::ImageView& view, qreal ratio = 1, qreal scale = 1) {
    // The image's logical size is the view's bounds times the painter scale, and its device size
    // is that times `ratio`: a 60x10 view at ratio 2 gives 120x20 pixels.
    const QSize points = (view.bounds().size() * scale).toSize();
    QImage image(points * ratio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(ratio);
    // The white fill makes any part the view fails to cover show as white, not as the colour the
    // test expects.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    view.render(&painter);
    return image;
}

// A scaled picture is drawn at the view's size, its pixel ratio and transform, and follows a new
// picture or a new size at once.
TEST(ImageViewTest, AScaledPictureFollowsItsImageSizeAndRatio) {
    ui::ImageView view({0, 0, 20, 10});
    view.setImage(halves(Qt::red, Qt::blue));
    struct Case {
        const char* name;
        std::function<void()> change;
        qreal ratio;
        qreal scale;
        QPoint left;
        QPoint right;
        QColor leftColor;
        QColor rightColor;
    };
    const Case cases[] = {
        {"first draw", [] {}, 1, 1, {2, 5}, {17, 5}, Qt::red, Qt::blue},
        {"same again", [] {}, 1, 1, {2, 5}, {17, 5}, Qt::red, Qt::blue},
        {"new picture, same size",
         [&] { view.setImage(halves(Qt::green, Qt::yellow)); },
         1,
         1,
         {2, 5},
         {17, 5},
         Qt::green,
         Qt::yellow},
        {"wider view",
         [&] {
             // Widening from 20 to 60 points moves the sample points to 5 and 55, one twelfth in
             // from each edge, as 2 and 17 were at width 20.
             view.setFrame({0, 0, 60, 10});
         },
         1,
         1,
         {5, 5},
         {55, 5},
         Qt::green,
         Qt::yellow},
        {"into an image of two pixels a point", [] {}, 2, 1, {10, 10}, {110, 10}, Qt::green, Qt::yellow},
        {"scaled painter", [] {}, 1, 2, {10, 10}, {110, 10}, Qt::green, Qt::yellow},
    };
    for (const Case& c : cases) {
        // The changes run in order and build on each other, so later cases see the green and
        // yellow picture at width 60.
        c.change();
        const QImage image = drawn(view, c.ratio, c.scale);
        EXPECT_EQ(image.pixelColor(c.left), c.leftColor) << c.name;
        EXPECT_EQ(image.pixelColor(c.right), c.rightColor) << c.name;
        // The bottom-right pixel must carry the right half's colour, so the picture reaches the
        // last pixel at every ratio and scale.
        EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), c.rightColor) << c.name;
    }
}

TEST(ImageViewTest, GifPlaysBetweenStartAndStop) {
    ui::ImageView view({0, 0, 8, 8});
    // A missing GIF is reported by a false return, before a real one is loaded.
    EXPECT_FALSE(view.setAnimationFile(":/images/noSuch.gif"));
    ASSERT_TRUE(view.setAnimationFile(ui::pathForResourceOfType("testAnimation", "gif")));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(8, 8));
    EXPECT_FALSE(view.isAnimating());
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
    QList<QColor> seen;
    // Polls the centre pixel of fresh grabs until two different colours have been seen, showing
    // that frames advance while animating.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QColor color = view.grab().toImage().pixelColor(4, 4);
        if (!seen.contains(color)) {
            seen.append(color);
        }
        return seen.size() >= 2;
    }));
    view.stopAnimating();
    EXPECT_FALSE(view.isAnimating());
}

} // namespace
