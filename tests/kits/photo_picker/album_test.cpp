/*
 * Tests the image picker's album view against a Pictures folder built in a temporary HOME.
 * ImagePicker presents an AlbumView over a screen. The view lists a folder in the background while
 * isListing is true and shows its subfolders and pictures as grid tiles. A picked file is read and
 * handed to the delegate, which dismisses the picker. present() is the sync point most tests start
 * from, and the fixture's files fix the expected listing.
 */
#include "platform/kits/photo_picker/album_cells.h"
#include "platform/kits/photo_picker/album_view.h"
#include "platform/kits/photo_picker/image_picker.h"
#include "platform/kits/photo_picker/picture_file.h"
#include "platform/ui/accessibility/keyboard_navigation.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/label.h"
#include "tests/support/driver/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace kits;

namespace {

// A screen that dismisses the picker once it has answered, as the photo screens do.
struct Screen : ImagePickerDelegate {
    // Records the picked image's size, which identifies the file read because each fixture picture
    // has its own size.
    void didFinishPickingMediaWithInfo(ImagePicker* picker, const PickedMedia& media) override {
        picked.append(media.originalImage.size());
        picker->dismiss();
    }
    void didCancel(ImagePicker* picker) override {
        ++cancels;
        picker->dismiss();
    }
    QList<QSize> picked;
    int cancels = 0;
};

// A Pictures folder in a throw-away home: three pictures of different ages and sizes, a subfolder
// and an empty one, and what the album leaves out: hidden entries, other files, a FIFO and a file
// past the picture bound.
class AlbumTest : public testing::Test {
protected:
    // Keyboard navigation is installed once for the suite, before any view is made.
    static void SetUpTestSuite() { ui::installKeyboardNavigation(); }
    void SetUp() override {
        _oldHome = qgetenv("HOME");
        qputenv("HOME", _home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        _pictures = QDir(_home.path()).filePath(QStringLiteral("Pictures"));
        // mkpath creates Pictures itself along with the subfolder.
        QDir(_pictures).mkpath(QStringLiteral("Screenshots"));
        QDir(_pictures).mkpath(QStringLiteral("Empty"));
        // .cache is a hidden folder, which the listing is expected to leave out of the subfolders.
        QDir(_pictures).mkpath(QStringLiteral(".cache"));
        // hoursOld back-dates each file: new.jpg by 1 hour, middle.png by 2 and old.png by 3, so
        // the newest-first order is new, middle, old.
        picture(QStringLiteral("old.png"), {30, 20}, 3);
        picture(QStringLiteral("new.jpg"), {50, 40}, 1);
        picture(QStringLiteral("middle.png"), {40, 30}, 2);
        picture(QStringLiteral("Screenshots/shot.png"), {60, 50}, 1);
        picture(QStringLiteral(".hidden.png"), {10, 10}, 1);
        // Opening for writing creates notes.txt empty.
        QFile notes(path(QStringLiteral("notes.txt")));
        EXPECT_TRUE(notes.open(QIODevice::WriteOnly));
        // A FIFO carrying a picture's name, so only its file type can keep it out of the listing.
        EXPECT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("code.png"))).constData(), 0600), 0);
        // huge.png is a real PNG grown to one byte past PictureFile::kMaxBytes, so only its size
        // excludes it.
        picture(QStringLiteral("huge.png"), {10, 10}, 1);
        QFile huge(path(QStringLiteral("huge.png")));
        EXPECT_TRUE(huge.resize(PictureFile::kMaxBytes + 1));

        _screen = ui::ViewController::create();
        _window = driver::showWindow(_screen);
        _picker.setDelegate(&_delegate);
    }
    void TearDown() override { qputenv("HOME", _oldHome); }

    [[nodiscard]] QString path(const QString& name) const { return QDir(_pictures).filePath(name); }
    // Saves a darkCyan image of the given size, then reopens the file to set its modification time
    // hoursOld hours back, since the time is set through an open QFile.
    void picture(const QString& name, const QSize& size, int hoursOld) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        ASSERT_TRUE(image.save(path(name)));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursOld),
                                     QFileDevice::FileModificationTime));
    }

    // Opens the album over the screen and waits until it shows its folder.
    AlbumView* present() {
        _picker.presentFrom(_screen->view());
        AlbumView* album = _picker.albumView();
        EXPECT_NE(album, nullptr);
        // The listing runs in the background; the grid is only checked once it has finished.
        EXPECT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
        driver::settle();
        return album;
    }
    static ui::CollectionViewCell* cellAt(AlbumView* album, const ui::IndexPath& indexPath) {
        return album->gridView()->cellForItemAtIndexPath(indexPath);
    }

    QTemporaryDir _home;
    QByteArray _oldHome;
    QString _pictures;
    ui::ViewControllerPtr _screen;
    std::unique_ptr<ui::Window> _window;
    Screen _delegate;
    // Members are destroyed in reverse order, so _picker goes before the _delegate it points at.
    ImagePicker _picker;
};

} // namespace

TEST_F(AlbumTest, CoversTheWindowWithThePicturesFolderNewestFirst) {
    AlbumView* album = present();
    EXPECT_EQ(album->superview(), _window.get());
    EXPECT_EQ(album->frame(), _window->bounds());
    EXPECT_EQ(album->listing().folder, _pictures);
    // Subfolders come sorted by name without .cache; the pictures leave out the hidden file,
    // notes.txt, the FIFO, huge.png and anything inside subfolders.
    EXPECT_EQ(album->listing().subfolders, QStringList({path("Empty"), path("Screenshots")}));
    EXPECT_EQ(album->listing().pictures, QStringList({path("new.jpg"), path("middle.png"), path("old.png")}));
    const QStringList texts = driver::visibleTexts(album);
    for (const char* text : {"相册", "取消", "上一级", "Screenshots"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    }
    EXPECT_TRUE(album->folderLabel()->text().endsWith(QStringLiteral("Pictures")));
    // A screen reader reads each tile by its name and can press it.
    for (const auto& [indexPath, name] : {std::pair{AlbumView::indexPathOfSubfolder(1), "Screenshots"},
                                          std::pair{AlbumView::indexPathOfPicture(0), "new.jpg"}}) {
        QAccessibleInterface* tile = QAccessible::queryAccessibleInterface(cellAt(album, indexPath));
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->text(QAccessible::Name), QString::fromUtf8(name));
        ASSERT_NE(tile->actionInterface(), nullptr);
        EXPECT_TRUE(
            tile->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Four tiles to a line, thumbnails filling them once decoded.
    const QRectF first = album->gridView()->frameForItemAtIndexPath(AlbumView::indexPathOfSubfolder(0));
    const QRectF fourth = album->gridView()->frameForItemAtIndexPath(AlbumView::indexPathOfPicture(1));
    EXPECT_EQ(first.top(), 0);
    EXPECT_LE(fourth.right(), album->frame().width());
    EXPECT_GT(fourth.top(), first.top());
    auto* newest = qobject_cast<AlbumPictureCell*>(cellAt(album, AlbumView::indexPathOfPicture(0)));
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->path(), path("new.jpg"));
    // Thumbnails decode in the background; this waits until the tile's centre is within 8 of
    // darkCyan in red and green, the fill of every fixture picture.
    EXPECT_TRUE(driver::waitFor([newest] {
        const QColor shown = driver::grab(newest).pixelColor(newest->rect().center());
        return qAbs(shown.red() - QColor(Qt::darkCyan).red()) < 8 &&
               qAbs(shown.green() - QColor(Qt::darkCyan).green()) < 8;
    }));
}

TEST_F(AlbumTest, ATileIsPickedAndCancelLeavesWithoutOne) {
    AlbumView* album = present();
    // Picture 1 is middle.png, so the delegate must record 40×30.
    ASSERT_TRUE(driver::tap(cellAt(album, AlbumView::indexPathOfPicture(1))));
    ASSERT_TRUE(driver::waitFor([this] { return !_delegate.picked.isEmpty(); }));
    EXPECT_EQ(_delegate.picked, QList<QSize>({QSize(40, 30)}));
    // The album leaves the window once the delegate dismisses the picker.
    EXPECT_TRUE(driver::waitFor([this] { return _window->findChild<AlbumView*>() == nullptr; }));

    album = present();
    ASSERT_TRUE(driver::tap(album->cancelButton()));
    EXPECT_EQ(_delegate.cancels, 1);
    EXPECT_TRUE(driver::waitFor([this] { return _window->findChild<AlbumView*>() == nullptr; }));

    // Escape is the desktop's way out.
    album = present();
    QTest::keyClick(album, Qt::Key_Escape);
    EXPECT_EQ(_delegate.cancels, 2);
    // Escape counts as a cancel and never as a pick.
    EXPECT_EQ(_delegate.picked.size(), 1);
    EXPECT_TRUE(driver::waitFor([this] { return _window->findChild<AlbumView*>() == nullptr; }));
}

TEST_F(AlbumTest, FoldersOpenFromTheGridAndUpGoesBack) {
    AlbumView* album = present();
    // Subfolder 1 is Screenshots, whose listing holds only shot.png.
    ASSERT_TRUE(driver::tap(cellAt(album, AlbumView::indexPathOfSubfolder(1))));
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    EXPECT_EQ(album->listing().folder, path("Screenshots"));
    EXPECT_EQ(album->listing().pictures, QStringList({path("Screenshots/shot.png")}));

    ASSERT_TRUE(driver::tap(album->upButton()));
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    EXPECT_EQ(album->listing().folder, _pictures);

    // Subfolder 0 is Empty, whose view shows the no-pictures text.
    ASSERT_TRUE(driver::tap(cellAt(album, AlbumView::indexPathOfSubfolder(0))));
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    driver::settle();
    EXPECT_TRUE(driver::visibleTexts(album).contains(QStringLiteral("这个文件夹里没有图片")));
}

// Entering a folder with the keyboard puts it on the folder's first item (取消 in an empty one), so
// Return goes on from there; "上一级" keeps the keyboard where it is.
TEST_F(AlbumTest, EnteringAFolderPutsTheKeyboardOnItsFirstItem) {
    AlbumView* album = present();
    ui::CollectionViewCell* screenshots = cellAt(album, AlbumView::indexPathOfSubfolder(1));
    // Tabs until the Screenshots tile has focus; a press that leaves focus where it was fails the
    // test instead of looping on.
    while (QApplication::focusWidget() != screenshots) {
        const QWidget* before = QApplication::focusWidget();
        driver::pressKey(Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), before) << "Tab does not reach the folder";
    }
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    driver::settle();
    EXPECT_EQ(album->listing().folder, path("Screenshots"));
    // Screenshots has no subfolders, so its first item is shot.png's tile at
    // indexPathOfPicture(0).
    EXPECT_EQ(QApplication::focusWidget(), cellAt(album, AlbumView::indexPathOfPicture(0)));

    album->upButton()->setFocus();
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    driver::settle();
    EXPECT_EQ(QApplication::focusWidget(), album->upButton());

    cellAt(album, AlbumView::indexPathOfSubfolder(0))->setFocus();
    driver::pressKey(Qt::Key_Return);
    ASSERT_TRUE(driver::waitFor([album] { return !album->isListing(); }));
    driver::settle();
    EXPECT_EQ(album->listing().folder, path("Empty"));
    // Empty has no tiles, so focus goes to the cancel button.
    EXPECT_EQ(QApplication::focusWidget(), album->cancelButton());
}

// A picture still being read when the picker is dismissed, or when its window goes, reaches nobody.
TEST_F(AlbumTest, AReadOnItsWayIsDroppedOnceTheAlbumHasGone) {
    // The two ways the album goes away: dismissing the picker, or destroying the window it sits
    // in.
    const std::function<void()> endings[] = {
        [this] { _picker.dismiss(); },
        [this] { _window.reset(); },
    };
    for (const auto& end : endings) {
        present();
        // pickFile starts reading new.jpg, and the ending comes before the read can report.
        _picker.pickFile(path("new.jpg"));
        end();
        QTest::qWait(200);
        EXPECT_TRUE(_delegate.picked.isEmpty());
        EXPECT_EQ(_delegate.cancels, 0);
        // The window is rebuilt after the window ending so the fixture keeps one until teardown.
        if (!_window) {
            _window = driver::showWindow(_screen);
        }
    }
}
