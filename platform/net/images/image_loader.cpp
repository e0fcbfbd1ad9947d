#include "platform/net/images/image_loader.h"

#include "platform/foundation/dispatch.h"
#include "platform/net/http/http_client.h"
#include "platform/net/images/picture_decoding.h"

#include <QCoreApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace net {

namespace {

// Decoding is most of a picture's cost in time and passing memory: a few at once keep the memory
// they pass through bounded while lists and pages scroll.
constexpr int kDecodingThreads = 2;
// Blocks from this size up get pages of their own.
constexpr int kOwnPagesBytes = 1024 * 1024;

// glibc raises the size from which a block gets pages of its own to the largest one freed, so once
// a large picture has gone, the next ones come from its heaps, which keep what they free: the
// process would hold the pictures of a screen left long ago. A fixed size hands a decoded picture's
// pages back to the system as soon as the picture goes.
void returnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kOwnPagesBytes);
#endif
}

} // namespace

ImageLoader& ImageLoader::shared() {
    static ImageLoader* const loader = [] {
        // Its threads, left running into the process's last steps, raced their teardown.
        qAddPostRoutine([] { shared().shutDown(); });
        return new ImageLoader;
    }();
    return *loader;
}

ImageLoader::ImageLoader()
    : _fetcher(new PictureFetcher(this)) {
    returnLargeBlocksToTheSystem();
    _decoders.setMaxThreadCount(kDecodingThreads);
    _memory.setMaxCost(kMemoryCacheBytes);
}

void ImageLoader::shutDown() {
    _fetcher->stopNetwork();
    _decoders.clear();
    _decoders.waitForDone();
}

ImageLoader::Ticket ImageLoader::loadImage(const QUrl& url, const ImageTarget& target,
                                           Completion completion) {
    if (!isWebUrl(url)) {
        return 0;
    }
    const DrawnPicture key{url, target};
    if (const QImage* image = _memory.object(key)) {
        if (completion) {
            completion(*image);
        }
        return 0;
    }
    const Ticket ticket = ++_lastTicket;
    const bool started = _loads.contains(key);
    Load& load = _loads[key];
    load.waiters.append({ticket, std::move(completion)});
    load.wanted->store(true);
    if (!started) {
        _fetcher->fetch(url, [this, key](const QByteArray& bytes) { decode(key, bytes); });
    }
    return ticket;
}

ImageLoader::Ticket ImageLoader::loadImageSize(const QUrl& url, SizeCompletion completion) {
    if (!isWebUrl(url)) {
        return 0;
    }
    const Ticket ticket = ++_lastTicket;
    const bool started = _sizeLoads.contains(url);
    _sizeLoads[url].append({ticket, std::move(completion)});
    if (!started) {
        _fetcher->fetch(url, [this, url](const QByteArray& bytes) { sizeRead(url, pictureSize(bytes)); });
    }
    return ticket;
}

void ImageLoader::cancel(Ticket ticket) {
    if (ticket == 0) {
        return;
    }
    for (Load& load : _loads) {
        if (load.waiters.removeIf([ticket](const Waiter& waiter) { return waiter.ticket == ticket; }) > 0 &&
            load.waiters.isEmpty()) {
            load.wanted->store(false);
        }
    }
    for (QList<SizeWaiter>& waiters : _sizeLoads) {
        waiters.removeIf([ticket](const SizeWaiter& waiter) { return waiter.ticket == ticket; });
    }
}

void ImageLoader::decode(const DrawnPicture& key, const QByteArray& bytes) {
    const auto load = _loads.constFind(key);
    if (load == _loads.cend()) {
        return;
    }
    if (bytes.isEmpty() || load->waiters.isEmpty()) {
        decoded(key, bytes, bytes.isEmpty() ? std::optional<QImage>(QImage()) : std::nullopt);
        return;
    }
    // The latest asked first: what a list or a page shows now, before what it has scrolled past.
    _decoders.start(
        [this, key, bytes, wanted = load->wanted] {
            std::optional<QImage> image;
            if (wanted->load()) {
                image = decodedPicture(bytes, key.target, kMaximumDecodedBytes);
            }
            foundation::dispatchMain([this, key, bytes, image] { decoded(key, bytes, image); });
        },
        ++_lastDecode);
}

void ImageLoader::decoded(const DrawnPicture& key, const QByteArray& bytes,
                          const std::optional<QImage>& image) {
    const auto load = _loads.find(key);
    if (load == _loads.end()) {
        return;
    }
    if (!image) {
        // Skipped while nobody waited; whoever has come since gets it decoded now.
        if (load->waiters.isEmpty()) {
            _loads.erase(load);
        } else {
            decode(key, bytes);
        }
        return;
    }
    if (!image->isNull()) {
        _memory.insert(key, new QImage(*image), std::max<qint64>(1, image->sizeInBytes()));
    }
    const QList<Waiter> waiters = _loads.take(key).waiters;
    for (const Waiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(*image);
        }
    }
}

void ImageLoader::sizeRead(const QUrl& url, const QSize& size) {
    const QList<SizeWaiter> waiters = _sizeLoads.take(url);
    for (const SizeWaiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(size);
        }
    }
}

QImage ImageLoader::cachedImage(const QUrl& url, const ImageTarget& target) const {
    const QImage* image = _memory.object({url, target});
    return image ? *image : QImage();
}

void ImageLoader::clearCache() {
    _memory.clear();
    _fetcher->clear();
}

qint64 ImageLoader::diskCacheSize() const {
    return _fetcher->diskCacheSize();
}

QString ImageLoader::cacheDirectory() const {
    return _fetcher->cacheDirectory();
}

} // namespace net
