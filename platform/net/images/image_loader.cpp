#include "platform/net/images/image_loader.h"

#include "platform/foundation/dispatch.h"
#include "platform/net/http/http_client.h"
#include "platform/net/images/picture_decoding.h"

#include <QCoreApplication>
#include <limits>

namespace net {

namespace {

// Decoding is most of a picture's cost in time and passing memory: a few at once keep the memory
// they pass through bounded while lists and pages scroll.
constexpr int kDecodingThreads = 2;
// A size is read before any picture waiting to be decoded: the layout waits for it.
constexpr int kSizePriority = std::numeric_limits<int>::max();
// The bytes a picture's size is read from, past which nearly no header runs.
constexpr qint64 kHeaderBytes = 64 * 1024;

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
    _ticketLoads.insert(ticket, key);
    if (!started) {
        load.fetch = _fetcher->fetch(
            url, [this, key](const QByteArray& bytes, PictureFetcher::Part) { decode(key, bytes); });
    }
    return ticket;
}

ImageLoader::Ticket ImageLoader::loadImageSize(const QUrl& url, SizeCompletion completion) {
    if (!isWebUrl(url)) {
        return 0;
    }
    const Ticket ticket = ++_lastTicket;
    const bool started = _sizeLoads.contains(url);
    _sizeLoads[url].waiters.append({ticket, std::move(completion)});
    _ticketSizes.insert(ticket, url);
    if (!started) {
        readSize(url, kHeaderBytes);
    }
    return ticket;
}

// The size is read from the first bytes, or from the whole file where its header runs past them. A
// size read from the first bytes of a file whose length was not told ahead is told at once, and again
// as the file ends: withdrawn where it failed.
void ImageLoader::readSize(const QUrl& url, qint64 firstBytes) {
    _sizeLoads[url].fetch = _fetcher->fetch(
        url,
        [this, url](const QByteArray& bytes, PictureFetcher::Part part) {
            const auto load = _sizeLoads.constFind(url);
            if (load == _sizeLoads.cend()) {
                return;
            }
            if (bytes.isEmpty()) {
                sizeRead(url, {});
                return;
            }
            if (part == PictureFetcher::Part::Whole && load->told) {
                sizeRead(url, *load->told);
                return;
            }
            _decoders.start(
                [this, url, bytes, part] {
                    bool complete = false;
                    const QSize size = pictureSize(bytes, &complete);
                    foundation::dispatchMain(
                        [this, url, size, complete, part] { sizeFound(url, size, complete, part); });
                },
                kSizePriority);
        },
        firstBytes);
}

void ImageLoader::sizeFound(const QUrl& url, const QSize& size, bool complete, PictureFetcher::Part part) {
    const auto load = _sizeLoads.find(url);
    if (load == _sizeLoads.end()) {
        return;
    }
    if (!complete && part != PictureFetcher::Part::Whole) {
        _fetcher->cancel(load->fetch);
        readSize(url, 0);
        return;
    }
    if (part != PictureFetcher::Part::FirstBytesUntilWhole) {
        sizeRead(url, size);
        return;
    }
    if (load->told) {
        return;
    }
    load->told = size;
    const QList<SizeWaiter> waiters = load->waiters;
    for (const SizeWaiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(size, false);
        }
    }
}

void ImageLoader::cancel(Ticket ticket) {
    if (const auto picture = _ticketLoads.constFind(ticket); picture != _ticketLoads.cend()) {
        const auto load = _loads.find(*picture);
        _ticketLoads.erase(picture);
        if (load != _loads.end() &&
            load->waiters.removeIf([ticket](const Waiter& waiter) { return waiter.ticket == ticket; }) > 0 &&
            load->waiters.isEmpty()) {
            load->wanted->store(false);
            // Not fetched for nobody; once the bytes have come, the decode skipped clears it away.
            if (load->fetch != 0) {
                _fetcher->cancel(load->fetch);
                _loads.erase(load);
            }
        }
        return;
    }
    if (const auto url = _ticketSizes.constFind(ticket); url != _ticketSizes.cend()) {
        const auto load = _sizeLoads.find(*url);
        _ticketSizes.erase(url);
        if (load != _sizeLoads.end() && load->waiters.removeIf([ticket](const SizeWaiter& waiter) {
                return waiter.ticket == ticket;
            }) > 0 &&
            load->waiters.isEmpty()) {
            _fetcher->cancel(load->fetch);
            _sizeLoads.erase(load);
        }
    }
}

void ImageLoader::decode(const DrawnPicture& key, const QByteArray& bytes) {
    const auto load = _loads.find(key);
    if (load == _loads.end()) {
        return;
    }
    load->fetch = 0;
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
        _ticketLoads.remove(waiter.ticket);
    }
    for (const Waiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(*image);
        }
    }
}

void ImageLoader::sizeRead(const QUrl& url, const QSize& size) {
    const QList<SizeWaiter> waiters = _sizeLoads.take(url).waiters;
    for (const SizeWaiter& waiter : waiters) {
        _ticketSizes.remove(waiter.ticket);
    }
    for (const SizeWaiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(size, true);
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
