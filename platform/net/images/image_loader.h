#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace net {

// Loads pictures from URLs for the image views: decoded images stay in a memory cache, their bytes in
// a disk cache under the data folder (Caches/images), and however many callers wait for one URL, one
// request fetches it. A reply that is refused, fails, is larger than kMaximumImageBytes or does not
// decode as an image is a failure and is not cached. Everything runs on the main thread; decoding runs on the
// background pool.
class ImageLoader : public QObject {
public:
    using Ticket = quint64;
    // A null image means the load failed.
    using Completion = std::function<void(const QImage& image)>;

    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaximumImageBytes = 10 * 1024 * 1024;
    static constexpr qint64 kMemoryCacheKilobytes = 64 * 1024;

    [[nodiscard]] static ImageLoader& shared();

    // An image already in memory is handed to `completion` before this returns (answering 0);
    // otherwise the completion runs later unless the ticket is cancelled. A URL that is not http or
    // https loads nothing (0, and no call).
    Ticket loadImage(const QUrl& url, Completion completion);
    // The completion of a cancelled ticket never runs; the fetch goes on and fills the caches.
    void cancel(Ticket ticket);

    [[nodiscard]] QImage cachedImage(const QUrl& url) const;
    // Empties the memory and the disk cache.
    void clearCache();
    // Bytes the disk cache holds.
    [[nodiscard]] qint64 diskCacheSize() const;
    [[nodiscard]] QString cacheDirectory() const;
    // Fetches started and not yet handed out; tests wait for 0.
    [[nodiscard]] int loadsInFlight() const { return int(_waiting.size()); }

private:
    struct Waiter {
        Ticket ticket;
        Completion completion;
    };

    ImageLoader();
    // Ends the network thread as the application starts to shut down; loads after that fail.
    void stopNetwork();
    void fetch(const QUrl& url);
    void decode(const QUrl& url, const QByteArray& bytes, bool storeOnDisk);
    void finished(const QUrl& url, const QImage& image, const QByteArray& bytes, bool storeOnDisk);
    void storeOnDisk(const QUrl& url, const QByteArray& bytes);

    QNetworkAccessManager* _network;
    QNetworkDiskCache* _diskCache;
    QCache<QUrl, QImage> _memory;
    QHash<QUrl, QList<Waiter>> _waiting;
    Ticket _lastTicket = 0;
};

} // namespace net
