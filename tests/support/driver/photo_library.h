#pragma once

// Choosing a picture in the photo library's album as a user would: the album on the window opens
// the picture's folder, the picture's tile is tapped, and the screen that asked takes it and closes
// the album. For tests that link the kits.

#include "platform/kits/photo_picker/album_view.h"
#include "tests/support/driver/driver.h"

#include <QFileInfo>

namespace driver {

[[nodiscard]] inline bool chooseInPhotoLibrary(QWidget* window, const QString& path) {
    kits::AlbumView* album = nullptr;
    if (!waitFor([&] { return (album = window->findChild<kits::AlbumView*>()) != nullptr; })) {
        return false;
    }
    album->openFolder(QFileInfo(path).absolutePath());
    if (!waitFor([album] { return !album->isListing(); })) {
        return false;
    }
    const auto index = album->listing().pictures.indexOf(QFileInfo(path).absoluteFilePath());
    if (index < 0) {
        return false;
    }
    settle();
    const ui::IndexPath item = kits::AlbumView::indexPathOfPicture(int(index));
    album->gridView()->setContentOffset({0, album->gridView()->frameForItemAtIndexPath(item).top()});
    settle();
    if (!tap(album->gridView()->cellForItemAtIndexPath(item))) {
        return false;
    }
    const bool closed = waitFor([window] { return window->findChild<kits::AlbumView*>() == nullptr; });
    settle();
    return closed;
}

} // namespace driver
