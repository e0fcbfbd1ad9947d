/*
 * Tests ImagePicker without a dialog. centredSquareCrop must return the red middle square of
 * pictures whose blue margins run across or down. pickFile must hand the chosen picture to the
 * delegate, cropped only when editing is allowed. A file that decodes as no image must reach the
 * delegate as one cancel.
 */
#include "platform/kits/photo_picker/image_picker.h"

#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace kits;

namespace {

struct Delegate : ImagePickerDelegate {
    // Keeps the last picked media and counts cancels, so tests can wait on either.
    void didFinishPickingMediaWithInfo(ImagePicker*, const PickedMedia& media) override { picked = media; }
    void didCancel(ImagePicker*) override { ++cancels; }
    std::optional<PickedMedia> picked;
    int cancels = 0;
};

// Red in the middle square of a landscape or portrait picture, blue in the margins.
QImage framedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const int side = std::min(width, height);
    // side is the shorter edge, and the square is offset by half the spare length; 300x200 puts
    // red at x 50 to 249.
    QPainter(&image).fillRect((width - side) / 2, (height - side) / 2, side, side, Qt::red);
    return image;
}

} // namespace

TEST(ImagePicker, EditedImageIsTheCentredSquare) {
    // 1x40 checks the smallest side: the crop is 1x1 and must be red. The trace label packs the
    // size as width * 1000 + height, e.g. 300200.
    for (const QSize size : {QSize(300, 200), QSize(200, 300), QSize(120, 120), QSize(1, 40)}) {
        SCOPED_TRACE(size.width() * 1000 + size.height());
        const QImage crop = ImagePicker::centredSquareCrop(framedPicture(size.width(), size.height()));
        const int side = std::min(size.width(), size.height());
        EXPECT_EQ(crop.size(), QSize(side, side));
        EXPECT_EQ(crop.pixelColor(0, 0), QColor(Qt::red));
        EXPECT_EQ(crop.pixelColor(side - 1, side - 1), QColor(Qt::red));
    }
}

TEST(ImagePicker, ChosenFileReachesTheDelegateEditedOrAsIs) {
    QTemporaryDir dir;
    const QString photo = dir.filePath("photo.jpg");
    // PNG data under a .jpg name. With editing the 400x300 picture comes back as a 300x300 square,
    // and the original keeps its size either way.
    ASSERT_TRUE(framedPicture(400, 300).save(photo, "PNG"));
    for (const bool editing : {true, false}) {
        Delegate delegate;
        ImagePicker picker;
        picker.setAllowsEditing(editing);
        picker.setDelegate(&delegate);
        picker.pickFile(photo);
        // The delegate is answered after pickFile returns, so the test polls for it.
        ASSERT_TRUE(QTest::qWaitFor([&delegate] { return delegate.picked.has_value(); }));
        EXPECT_EQ(delegate.picked->originalImage.size(), QSize(400, 300));
        EXPECT_EQ(delegate.picked->editedImage.size(), editing ? QSize(300, 300) : QSize(400, 300));
    }
}

TEST(ImagePicker, FileThatIsNoImageCountsAsCancel) {
    QTemporaryDir dir;
    // Text under a picture suffix: the delegate must get exactly one cancel and no pick.
    QFile text(dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text");
    text.close();
    Delegate delegate;
    ImagePicker picker;
    picker.setDelegate(&delegate);
    picker.pickFile(text.fileName());
    EXPECT_TRUE(QTest::qWaitFor([&delegate] { return delegate.cancels == 1; }));
    EXPECT_FALSE(delegate.picked.has_value());
}
