#include "platform/net/images/picture_fetcher.h"

#include "platform/foundation/data_folder.h"
#include "platform/net/images/picture_header.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <memory>
#include <utility>

namespace net {

namespace {

constexpr int kHttpSuccessFirst = 200;
constexpr int kHttpSuccessLast = 299;

bool succeeded(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return status >= kHttpSuccessFirst && status <= kHttpSuccessLast;
}

} // namespace

PictureFetcher::PictureFetcher(QObject* parent)
    : QObject(parent)
    , _network(new QNetworkAccessManager(this))
    , _diskCache(new QNetworkDiskCache(this)) {
    const QString directory = foundation::DataFolder::ownerOnlyFolder(QStringLiteral("Caches/images"));
    _diskCache->setCacheDirectory(directory);
    _diskCache->setMaximumCacheSize(kDiskCacheBytes);
    foundation::DataFolder::makeFoldersBelowOwnerOnly(directory);
}

void PictureFetcher::stopNetwork() {
    // The replies going with the manager would start those waiting in line on it as it goes.
    _queued.clear();
    delete std::exchange(_network, nullptr);
}

void PictureFetcher::fetch(const QUrl& url, Completion completion, qint64 firstBytes) {
    const bool started = _waiting.contains(url);
    _waiting[url].append({std::move(completion), firstBytes});
    // A picture to draw goes before the sizes of a page waiting for the network.
    const bool toDraw = firstBytes == 0;
    if (started) {
        if (toDraw && _queued.removeOne(url)) {
            _queued.prepend(url);
        }
        return;
    }
    // The disk first, then the network.
    if (const std::unique_ptr<QIODevice> cached(_diskCache->data(url)); cached) {
        QMetaObject::invokeMethod(
            this, [this, url, bytes = cached->readAll()] { finished(url, bytes); }, Qt::QueuedConnection);
        return;
    }
    if (toDraw) {
        _queued.prepend(url);
    } else {
        _queued.append(url);
    }
    fetchQueued();
}

void PictureFetcher::fetchQueued() {
    while (_running < kRequestsAtOnce && !_queued.isEmpty()) {
        fetchFromNetwork(_queued.takeFirst());
    }
}

void PictureFetcher::fetchFromNetwork(const QUrl& url) {
    if (!_network) {
        QMetaObject::invokeMethod(
            this, [this, url] { finished(url, {}); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMilliseconds);
    QNetworkReply* reply = _network->get(request);
    ++_running;
    connect(reply, &QObject::destroyed, this, [this] {
        --_running;
        fetchQueued();
    });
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
    connect(reply, &QNetworkReply::readyRead, this, [this, reply, url] { arrived(url, reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, tooLarge] {
        reply->deleteLater();
        if (*tooLarge || reply->error() != QNetworkReply::NoError || !succeeded(reply)) {
            finished(url, {});
            return;
        }
        const QByteArray bytes = reply->readAll();
        if (PictureHeader::startsAsPicture(bytes)) {
            store(url, bytes);
        }
        finished(url, bytes);
    });
}

void PictureFetcher::arrived(const QUrl& url, QNetworkReply* reply) {
    const auto waiting = _waiting.find(url);
    // A reply refused, or saying it is larger than a picture may be, is answered as it finishes: a
    // size read from it would hold room for a picture never drawn.
    if (waiting == _waiting.end() || !succeeded(reply) ||
        reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kMaximumImageBytes) {
        return;
    }
    QList<Waiter> answered;
    waiting->removeIf([&answered, reply](const Waiter& waiter) {
        if (waiter.firstBytes > 0 && reply->bytesAvailable() >= waiter.firstBytes) {
            answered.append(waiter);
            return true;
        }
        return false;
    });
    for (const Waiter& waiter : std::as_const(answered)) {
        if (waiter.completion) {
            waiter.completion(reply->peek(waiter.firstBytes), false);
        }
    }
}

void PictureFetcher::finished(const QUrl& url, const QByteArray& bytes) {
    const QList<Waiter> waiters = _waiting.take(url);
    for (const Waiter& waiter : waiters) {
        if (waiter.completion) {
            waiter.completion(bytes, true);
        }
    }
}

void PictureFetcher::store(const QUrl& url, const QByteArray& bytes) {
    QNetworkCacheMetaData metaData;
    metaData.setUrl(url);
    metaData.setSaveToDisk(true);
    if (QIODevice* device = _diskCache->prepare(metaData)) {
        device->write(bytes);
        _diskCache->insert(device);
    }
}

void PictureFetcher::clear() {
    _diskCache->clear();
    // Clearing lays the cache's folders out anew.
    foundation::DataFolder::makeFoldersBelowOwnerOnly(_diskCache->cacheDirectory());
}

qint64 PictureFetcher::diskCacheSize() const {
    return _diskCache->cacheSize();
}

QString PictureFetcher::cacheDirectory() const {
    return _diskCache->cacheDirectory();
}

} // namespace net
