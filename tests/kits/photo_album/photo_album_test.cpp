/*
 * Tests PhotoAlbum's saving of images into a Pictures folder under HOME. Each test points HOME at
 * a temporary directory, and TearDown restores it. save() starts a write and blocks until its
 * callback fires, keeping the error text and whether the callback ran on the main thread.
 */
#include "platform/kits/photo_album/photo_album.h"
#include "platform/kits/qr/qr_code_encoder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using kits::PhotoAlbum;

namespace {

// The user's Pictures folder inside a throw-away home.
class PhotoAlbumTest : public testing::Test {
protected:
    void SetUp() override {
        _oldHome = qgetenv("HOME");
        qputenv("HOME", _home.path().toUtf8());
        // Unsets XDG_CONFIG_HOME so a user-dirs setting from the real environment cannot move the
        // folder away from HOME/Pictures.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { qputenv("HOME", _oldHome); }

    struct Saved {
        bool done = false;
        QString error;
        bool onMainThread = false;
    };

    Saved save(const QImage& image) {
        Saved saved;
        // The callback writes into the local saved, which is why save waits for done before
        // returning it.
        PhotoAlbum::writeImageToSavedPhotosAlbum(image, [&saved](const QImage&, const QString& error) {
            saved.error = error;
            saved.onMainThread = QThread::currentThread() == qApp->thread();
            saved.done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&saved] { return saved.done; }));
        return saved;
    }

    QTemporaryDir _home;
    QByteArray _oldHome;
};

} // namespace

TEST_F(PhotoAlbumTest, EverySaveIsANewPngInThePicturesFolder) {
    const QImage code =
        kits::QRCodeEncoder::imageOfString("http://127.0.0.1:8080/activity/scan?type=1&content=7");
    EXPECT_EQ(PhotoAlbum::folder(), QDir(_home.path()).filePath("Pictures"));
    // Saving the same image twice must give two files, not overwrite one.
    for (int i = 0; i < 2; ++i) {
        const Saved saved = save(code);
        EXPECT_TRUE(saved.error.isEmpty()) << saved.error.toStdString();
        EXPECT_TRUE(saved.onMainThread);
    }
    const QStringList files = QDir(PhotoAlbum::folder()).entryList({"*.png"}, QDir::Files);
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files) {
        const QImage stored(QDir(PhotoAlbum::folder()).filePath(file), "PNG");
        // Converts the decoded image back to the source format, since loading a PNG can give
        // another format; the pixels must then match.
        EXPECT_EQ(stored.convertToFormat(code.format()), code);
    }
}

TEST_F(PhotoAlbumTest, FailuresAnswerWithTheirDescription) {
    // A plain file named Pictures stands where the folder would go, so the save must fail with a
    // description.
    QFile blocker(QDir(_home.path()).filePath("Pictures"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Saved blocked = save(kits::QRCodeEncoder::imageOfString("x"));
    EXPECT_FALSE(blocked.error.isEmpty());

    // A null image must also fail with a description.
    const Saved empty = save(QImage());
    EXPECT_FALSE(empty.error.isEmpty());
}
