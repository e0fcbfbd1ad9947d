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

namespace net {

// Fetches the bytes of pictures: from the disk cache (Caches/images under the data folder) when it
// holds them, else over the network, one request per URL however many wait for it. A reply that is
// refused, fails or is larger than kMaximumImageBytes is a failure, handed on as no bytes; one whose
// bytes read as a picture is kept on disk, also when nobody waits for it any longer. Callers are
// always answered later, never before fetch() returns. Main thread only.
class PictureFetcher : public QObject {
public:
    // No bytes: the fetch failed.
    using Completion = std::function<void(const QByteArray& bytes)>;

    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaximumImageBytes = 10 * 1024 * 1024;

    explicit PictureFetcher(QObject* parent);

    void fetch(const QUrl& url, Completion completion);
    // Empties the disk cache.
    void clear();
    [[nodiscard]] qint64 diskCacheSize() const;
    [[nodiscard]] QString cacheDirectory() const;
    // Ends the network thread as the application starts to shut down; fetches after that fail.
    void stopNetwork();

private:
    void fetchFromNetwork(const QUrl& url);
    void store(const QUrl& url, const QByteArray& bytes);
    void finished(const QUrl& url, const QByteArray& bytes);

    QNetworkAccessManager* _network;
    QNetworkDiskCache* _diskCache;
    QHash<QUrl, QList<Completion>> _waiting;
};

} // namespace net
