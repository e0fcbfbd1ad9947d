#include "platform/kits/photo_picker/album_thumbnails.h"

#include "platform/kits/photo_picker/picture_file.h"

namespace kits {

namespace {

constexpr int kWorkers = 2;
// More than a screenful of tiles, so every tile on screen keeps its place.
constexpr qsizetype kMostWaiting = 64;
// About 24 MB of thumbnails, counted in pixels: a panorama costs what it holds.
constexpr int kCachedPixels = 6'000'000;

} // namespace

AlbumThumbnails::AlbumThumbnails(const QSize& size, QObject* parent)
    : QObject(parent)
    , _size(size)
    , _cache(kCachedPixels) {}

std::optional<QImage> AlbumThumbnails::thumbnailOf(const QString& path) {
    if (const QImage* cached = _cache.object(path)) {
        return *cached;
    }
    if (!_running.contains(path)) {
        _waiting.removeOne(path);
        _waiting.append(path);
        if (_waiting.size() > kMostWaiting) {
            _waiting.removeFirst();
        }
        startWaiting();
    }
    return std::nullopt;
}

void AlbumThumbnails::startWaiting() {
    while (_running.size() < kWorkers && !_waiting.isEmpty()) {
        const QString path = _waiting.takeLast();
        _running.insert(path);
        PictureFile::read(
            path, this, [this, path](const PictureFile::Read& read) { finish(path, read.image); }, _size);
    }
}

void AlbumThumbnails::finish(const QString& path, const QImage& image) {
    _running.remove(path);
    _cache.insert(path, new QImage(image), std::max<qsizetype>(1, qsizetype(image.width()) * image.height()));
    Q_EMIT thumbnailReady(path, image);
    startWaiting();
}

} // namespace kits
