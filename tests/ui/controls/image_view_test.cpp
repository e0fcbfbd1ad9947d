#include "platform/ui/controls/image.h"
#include "platform/ui/controls/image_view.h"

#include <QSignalSpy>
#include <QTest>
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
    for (const Case& c : cases) {
        EXPECT_EQ(ui::imageSize(ui::imageNamed(c.name)), c.size) << c.name.toStdString();
    }
    EXPECT_EQ(ui::imageNamed("testSquare").toImage().pixelColor(5, 5), QColor(255, 128, 0));
    EXPECT_EQ(ui::pathForResourceOfType("testAnimation", "gif"), ":/images/testAnimation.gif");
    EXPECT_EQ(ui::pathForResourceOfType("handshakeMissing", "gif"), "");
}

TEST(ImageViewTest, IntrinsicSizeIsTheImagesAndTouchesAreOff) {
    ui::ImageView view;
    EXPECT_FALSE(view.isUserInteractionEnabled());
    EXPECT_EQ(view.intrinsicContentSize(),
              QSizeF(ui::View::kNoIntrinsicMetric, ui::View::kNoIntrinsicMetric));
    view.setImage(ui::imageNamed("testSwatch"));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(10, 9));
    const ui::ImageView sized(ui::imageNamed("testSquare"));
    EXPECT_EQ(sized.frame(), QRectF(0, 0, 24, 12));
}

TEST(ImageViewTest, ContentModesPlaceTheImage) {
    const QRectF bounds(0, 0, 100, 50);
    const QSizeF image(20, 20);
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleToFill), bounds);
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleAspectFit),
              QRectF(25, 0, 50, 50));
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::ScaleAspectFill),
              QRectF(0, -25, 100, 100));
    EXPECT_EQ(ui::imageRectForContentMode(image, bounds, ui::ContentMode::Center), QRectF(40, 15, 20, 20));
}

TEST(ImageViewTest, GifPlaysBetweenStartAndStop) {
    ui::ImageView view({0, 0, 8, 8});
    EXPECT_FALSE(view.setAnimationFile(":/images/noSuch.gif"));
    ASSERT_TRUE(view.setAnimationFile(ui::pathForResourceOfType("testAnimation", "gif")));
    EXPECT_EQ(view.intrinsicContentSize(), QSizeF(8, 8));
    EXPECT_FALSE(view.isAnimating());
    view.startAnimating();
    EXPECT_TRUE(view.isAnimating());
    QList<QColor> seen;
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
