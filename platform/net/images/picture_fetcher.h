#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace net {

// Fetches the bytes of pictures: from the disk cache (Caches/images under the data folder) when it
// holds them, else over the network, one request per URL however many wait for it, a few at once. A reply
// that is refused, fails or is larger than kMaximumImageBytes is a failure, handed on as no bytes; one that
// starts as a picture is kept on disk, also when nobody waits for it any longer, so that a picture
// whose size was read is drawn from the disk. The disk cache holds kDiskCacheBytes, room for the
// pictures of a long page. Callers are always answered later, never before fetch() returns. Main
// thread only.
class PictureFetcher : public QObject {
public:
    // No bytes: the fetch failed. `whole`: the bytes are the whole file, not its first bytes only.
    using Completion = std::function<void(const QByteArray& bytes, bool whole)>;

    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaximumImageBytes = 10 * 1024 * 1024;
    static constexpr qint64 kDiskCacheBytes = 512 * 1024 * 1024;
    // Requests on the network at once; the others wait in line, so that a page of thousands of
    // pictures costs the network stack no more than a few, and a picture to draw goes first.
    static constexpr int kRequestsAtOnce = 6;

    explicit PictureFetcher(QObject* parent);

    // Hands `completion` the file once `firstBytes` of it have come (all of it when it is shorter, and
    // no bytes when it fails), or the whole file without `firstBytes`.
    void fetch(const QUrl& url, Completion completion, qint64 firstBytes = 0);
    // Empties the disk cache.
    void clear();
    [[nodiscard]] qint64 diskCacheSize() const;
    [[nodiscard]] QString cacheDirectory() const;
    // Ends the network thread as the application starts to shut down, dropping the fetches waiting in
    // line; fetches after that fail.
    void stopNetwork();

private:
    struct Waiter {
        Completion completion;
        qint64 firstBytes = 0;
    };

    void fetchQueued();
    void fetchFromNetwork(const QUrl& url);
    void store(const QUrl& url, const QByteArray& bytes);
    // Hands the first bytes of a reply on its way to those who wait for no more.
    void arrived(const QUrl& url, QNetworkReply* reply);
    void finished(const QUrl& url, const QByteArray& bytes);

    QNetworkAccessManager* _network;
    QNetworkDiskCache* _diskCache;
    QHash<QUrl, QList<Waiter>> _waiting;
    QList<QUrl> _queued;
    int _running = 0;
};

} // namespace net
