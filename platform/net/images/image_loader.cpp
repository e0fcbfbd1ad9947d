#include "platform/net/images/image_loader.h"

#include "platform/foundation/data_folder.h"
#include "platform/foundation/dispatch.h"
#include "platform/net/http/http_client.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>

namespace net {

namespace {

constexpr int kHttpSuccessFirst = 200;
constexpr int kHttpSuccessLast = 299;

} // namespace

ImageLoader& ImageLoader::shared() {
    static ImageLoader* const loader = [] {
        // Its network thread, left running into the process's last steps, raced their teardown.
        qAddPostRoutine([] { shared().stopNetwork(); });
        return new ImageLoader;
    }();
    return *loader;
}

void ImageLoader::stopNetwork() {
    delete _network;
    _network = nullptr;
}

ImageLoader::ImageLoader()
    : _network(new QNetworkAccessManager(this))
    , _diskCache(new QNetworkDiskCache(this)) {
    const QString directory = foundation::DataFolder::ownerOnlyFolder(QStringLiteral("Caches/images"));
    _diskCache->setCacheDirectory(directory);
    foundation::DataFolder::makeFoldersBelowOwnerOnly(directory);
    _memory.setMaxCost(kMemoryCacheKilobytes);
}

ImageLoader::Ticket ImageLoader::loadImage(const QUrl& url, Completion completion) {
    if (!isWebUrl(url)) {
        return 0;
    }
    if (const QImage* image = _memory.object(url)) {
        if (completion) {
            completion(*image);
        }
        return 0;
    }
    const Ticket ticket = ++_lastTicket;
    const bool started = _waiting.contains(url);
    _waiting[url].append({ticket, std::move(completion)});
    if (!started) {
        fetch(url);
    }
    return ticket;
}

void ImageLoader::cancel(Ticket ticket) {
    if (ticket == 0) {
        return;
    }
    for (QList<Waiter>& waiters : _waiting) {
        waiters.removeIf([ticket](const Waiter& waiter) { return waiter.ticket == ticket; });
    }
}

// The disk first, then the network.
void ImageLoader::fetch(const QUrl& url) {
    if (const std::unique_ptr<QIODevice> cached(_diskCache->data(url)); cached) {
        decode(url, cached->readAll(), false);
        return;
    }
    if (!_network) {
        finished(url, {}, {}, false);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMilliseconds);
    QNetworkReply* reply = _network->get(request);
    // Reading pauses when twice the cap waits unread, past the cap where the reply is refused.
    reply->setReadBufferSize(2 * kMaximumImageBytes);
    // The whole reply may have arrived by the time it is found too large, so the finish checks too.
    auto tooLarge = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64 total) {
        if (received > kMaximumImageBytes || total > kMaximumImageBytes) {
            *tooLarge = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, tooLarge] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (*tooLarge || reply->error() != QNetworkReply::NoError || status < kHttpSuccessFirst ||
            status > kHttpSuccessLast) {
            finished(url, {}, {}, false);
            return;
        }
        decode(url, reply->readAll(), true);
    });
}

void ImageLoader::decode(const QUrl& url, const QByteArray& bytes, bool storeOnDisk) {
    foundation::dispatchBackground([this, url, bytes, storeOnDisk] {
        const QImage image = QImage::fromData(bytes);
        foundation::dispatchMain(
            [this, url, image, bytes, storeOnDisk] { finished(url, image, bytes, storeOnDisk); });
    });
}

void ImageLoader::finished(const QUrl& url, const QImage& image, const QByteArray& bytes, bool store) {
    if (!image.isNull()) {
        _memory.insert(url, new QImage(image), std::max<qint64>(1, image.sizeInBytes() / 1024));
        if (store) {
            storeOnDisk(url, bytes);
        }
    }
    const QList<Waiter> waiters = _waiting.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(image);
        }
    }
}

void ImageLoader::storeOnDisk(const QUrl& url, const QByteArray& bytes) {
    QNetworkCacheMetaData metaData;
    metaData.setUrl(url);
    metaData.setSaveToDisk(true);
    if (QIODevice* device = _diskCache->prepare(metaData)) {
        device->write(bytes);
        _diskCache->insert(device);
    }
}

QImage ImageLoader::cachedImage(const QUrl& url) const {
    const QImage* image = _memory.object(url);
    return image ? *image : QImage();
}

void ImageLoader::clearCache() {
    _memory.clear();
    _diskCache->clear();
    // Clearing lays the cache's folders out anew.
    foundation::DataFolder::makeFoldersBelowOwnerOnly(_diskCache->cacheDirectory());
}

qint64 ImageLoader::diskCacheSize() const {
    return _diskCache->cacheSize();
}

QString ImageLoader::cacheDirectory() const {
    return _diskCache->cacheDirectory();
}

} // namespace net
