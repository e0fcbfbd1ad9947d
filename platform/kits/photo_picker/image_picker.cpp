/*
 * Presents the photo-library album and turns a chosen file into a delegate callback. presentFrom
 * replaces any album with a new one wired to pickFile and cancel. pickFile reads the file through
 * PictureFile off the main thread. When the read comes back, it is checked against _generation,
 * which dismiss and the album's destruction both bump, so a read that outlives its album is
 * dropped. Most calls are also recorded with CallRecorder under the kit name.
 */
#include "platform/kits/photo_picker/image_picker.h"

#include "platform/kits/core/call_recorder.h"
#include "platform/kits/photo_album/photo_album.h"
#include "platform/kits/photo_picker/album_view.h"
#include "platform/kits/photo_picker/picture_file.h"

#include <QApplication>
#include <QDir>

namespace kits {

namespace {

constexpr auto kKit = "photoPicker";

} // namespace

ImagePicker::ImagePicker(QObject* parent)
    : QObject(parent) {}

ImagePicker::~ImagePicker() {
    // Tears down any album still shown and bumps the generation, so no pending read reaches a
    // delegate after the picker is gone.
    dismiss();
}

bool ImagePicker::isSourceTypeAvailable(SourceType) {
    // True only when the application object is a QApplication, the one kind that can show widgets.
    return qobject_cast<QApplication*>(qApp) != nullptr;
}

QImage ImagePicker::centredSquareCrop(const QImage& image) {
    const int side = std::min(image.width(), image.height());
    // Cuts the largest centred square: a 400×300 image gives side 300 at x = (400-300)/2 = 50, y =
    // 0.
    return image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
}

QString ImagePicker::libraryFolder() {
    const QString pictures = PhotoAlbum::folder();
    return QDir(pictures).exists() ? pictures : QDir::homePath();
}

void ImagePicker::setSourceType(SourceType sourceType) {
    CallRecorder::shared().record(kKit, "setSourceType", {static_cast<int>(sourceType)});
}

void ImagePicker::presentFrom(QWidget* parent) {
    CallRecorder::shared().record(kKit, "presentFrom", {_allowsEditing});
    // Only one album exists at a time, and reads started from an earlier album are dropped.
    dismiss();
    auto* album = new AlbumView(libraryFolder());
    connect(album, &AlbumView::picturePicked, this, &ImagePicker::pickFile);
    connect(album, &AlbumView::cancelled, this, &ImagePicker::cancel);
    // The window took the album with it: nothing picked meanwhile reaches the delegate.
    connect(album, &QObject::destroyed, this, [this] { ++_generation; });
    _album = album;
    album->showOver(parent);
}

void ImagePicker::dismiss() {
    // Bumped even with no album, so a read already on its way is ignored.
    ++_generation;
    if (!_album.isNull()) {
        // Cuts every connection from the album to this picker, so its picked, cancelled and
        // destroyed signals no longer reach it.
        _album->disconnect(this);
        _album->hide();
        _album->removeFromSuperview();
        _album->deleteLater();
        _album = nullptr;
    }
}

AlbumView* ImagePicker::albumView() const {
    return _album;
}

void ImagePicker::pickFile(const QString& path) {
    // Taken now and compared when the read returns: a dismiss in between makes the two differ.
    const quint64 generation = _generation;
    PictureFile::read(path, this, [this, generation, path](const PictureFile::Read& read) {
        if (generation != _generation) {
            return;
        }
        if (!read.refusal.isEmpty()) {
            PictureFile::alertRefusal(read.refusal);
            return;
        }
        // No refusal but no image means the file was missing, unreadable or not decodable, which
        // counts as a cancel.
        if (read.image.isNull()) {
            cancel();
            return;
        }
        CallRecorder::shared().record(kKit, "didFinishPickingMediaWithInfo", {path});
        if (_delegate != nullptr) {
            _delegate->didFinishPickingMediaWithInfo(
                this, {read.image, _allowsEditing ? centredSquareCrop(read.image) : read.image});
        }
    });
}

void ImagePicker::cancel() {
    CallRecorder::shared().record(kKit, "didCancel");
    if (_delegate != nullptr) {
        _delegate->didCancel(this);
    }
}

} // namespace kits
