#include "platform/net/images/picture_disk_cache.h"

#include "platform/foundation/data_folder.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QNetworkDiskCache>

namespace net {

namespace {

// A read goes before the writes waiting: a picture to show waits for no page's pictures to be written.
constexpr int kReadPriority = 1;
constexpr int kWritePriority = 0;

} // namespace

PictureDiskCache::PictureDiskCache(const QString& directory, qint64 maximumBytes, QObject* parent)
    : QObject(parent)
    , _directory(directory)
    , _cache(std::make_unique<QNetworkDiskCache>()) {
    _cache->setCacheDirectory(directory);
    _cache->setMaximumCacheSize(maximumBytes);
    foundation::DataFolder::makeFoldersBelowOwnerOnly(directory);
    _thread.setMaxThreadCount(1);
    // Reckoned from the files, a long page's hundreds of them.
    _thread.start([this] {
        const QMutexLocker lock(&_lock);
        _onDisk = _cache->cacheSize();
    });
}

PictureDiskCache::~PictureDiskCache() {
    stop();
}

void PictureDiskCache::read(const QUrl& url, std::function<void(const QByteArray& bytes)> read) {
    const auto writing = _toWrite.constFind(url);
    if (_stopped || writing != _toWrite.cend()) {
        QMetaObject::invokeMethod(
            this, [read = std::move(read), bytes = _stopped ? QByteArray() : *writing] { read(bytes); },
            Qt::QueuedConnection);
        return;
    }
    _thread.start(
        [this, url, read = std::move(read)]() mutable {
            QByteArray bytes;
            {
                const QMutexLocker lock(&_lock);
                if (const std::unique_ptr<QIODevice> kept(_cache->data(url)); kept) {
                    bytes = kept->readAll();
                }
            }
            QMetaObject::invokeMethod(
                this, [read = std::move(read), bytes] { read(bytes); }, Qt::QueuedConnection);
        },
        kReadPriority);
}

void PictureDiskCache::write(const QUrl& url, const QByteArray& bytes) {
    if (_stopped) {
        return;
    }
    // A reply's bytes may hold room for more than they are: thousands of small pictures waiting for
    // the disk would hold megabytes of it.
    QByteArray kept = bytes;
    if (kept.capacity() > kept.size()) {
        kept.squeeze();
    }
    _bytesToWrite += kept.size() - _toWrite.value(url).size();
    _toWrite.insert(url, kept);
    const quint64 generation = _generation.load();
    _thread.start(
        [this, url, bytes = kept, generation] {
            {
                const QMutexLocker lock(&_lock);
                if (_generation.load() != generation) {
                    return;
                }
                QNetworkCacheMetaData metaData;
                metaData.setUrl(url);
                metaData.setSaveToDisk(true);
                if (QIODevice* device = _cache->prepare(metaData)) {
                    device->write(bytes);
                    _cache->insert(device);
                }
                _onDisk = _cache->cacheSize();
            }
            QMetaObject::invokeMethod(
                this, [this, url, generation] { landed(url, generation); }, Qt::QueuedConnection);
        },
        kWritePriority);
}

void PictureDiskCache::landed(const QUrl& url, quint64 generation) {
    if (generation != _generation.load()) {
        return;
    }
    // On the disk: read from there from now on.
    if (const auto writing = _toWrite.constFind(url); writing != _toWrite.cend()) {
        _bytesToWrite -= writing->size();
        _toWrite.erase(writing);
    }
    if (_written) {
        _written();
    }
}

void PictureDiskCache::clear() {
    ++_generation;
    _toWrite.clear();
    _bytesToWrite = 0;
    const QMutexLocker lock(&_lock);
    _cache->clear();
    _onDisk = _cache->cacheSize();
    // Clearing lays the cache's folders out anew.
    foundation::DataFolder::makeFoldersBelowOwnerOnly(_directory);
}

void PictureDiskCache::stop() {
    _stopped = true;
    _thread.clear();
    _thread.waitForDone();
}

} // namespace net
