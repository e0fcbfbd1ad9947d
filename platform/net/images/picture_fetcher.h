#pragma once

#include "platform/net/images/fetch_line.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <map>

class QNetworkAccessManager;
class QNetworkReply;

namespace net {

class PictureDiskCache;

// Fetches the bytes of pictures: from the disk cache (Caches/images under the data folder) when it
// holds them, else over the network, one request per URL however many wait for it, a few at once
// per host (see FetchLine). A reply that is refused, fails or is larger than kMaximumImageBytes is a
// failure, handed on as no bytes; one larger than that is not asked for again. One that starts as a
// picture is kept on disk, also when nobody waits for it any longer, so that a picture whose size was
// read is drawn from the disk; the disk is read and written off the main thread. The disk cache
// holds kDiskCacheBytes, room for the pictures of a long page. A request that has had nothing for
// kQuietMilliseconds gives its place to the next and waits apart (asked again there, kApartAtOnce at
// once), so that a server that never answers holds up nobody else; one that nobody waits for any
// longer is dropped there. Callers are always answered later, never before fetch() returns. Main
// thread only.
class PictureFetcher : public QObject {
public:
    using Ticket = quint64;
    // What a completion is handed.
    enum class Part {
        // The whole file; no bytes: the fetch failed.
        Whole,
        // Its first bytes, of a length told ahead that a picture may have.
        FirstBytes,
        // Its first bytes, of a length not told ahead: the file may yet grow too large or fail. The
        // completion runs once more as the file ends, with the Whole of it.
        FirstBytesUntilWhole,
    };
    using Completion = std::function<void(const QByteArray& bytes, Part part)>;

    static constexpr int kTimeoutMilliseconds = 60000;
    static constexpr qint64 kMaximumImageBytes = 10 * 1024 * 1024;
    static constexpr qint64 kDiskCacheBytes = 512 * 1024 * 1024;
    // Requests on the network at once: six a host, as the network stack keeps connections to it, and
    // a few hosts' worth in all. The others wait in line, a picture to draw first.
    static constexpr int kRequestsPerHost = 6;
    static constexpr int kRequestsAtOnce = 4 * kRequestsPerHost;
    // A request that has had nothing for this long (up to twice as long) waits apart.
    static constexpr int kQuietMilliseconds = 3000;
    static constexpr int kApartAtOnce = 2 * kRequestsPerHost;
    // Bytes on their way to the disk past which the network waits for the disk.
    static constexpr qint64 kBytesToWriteAtMost = 64 * 1024 * 1024;

    explicit PictureFetcher(QObject* parent);

    // Hands `completion` the file once `firstBytes` of it have come (all of it when it is shorter, and
    // no bytes when it fails), or the whole file without `firstBytes`. A picture to draw (no
    // `firstBytes`) goes before the sizes waiting.
    Ticket fetch(const QUrl& url, Completion completion, qint64 firstBytes = 0);
    // The completion of a cancelled ticket never runs. A picture nobody waits for any longer is not
    // fetched while it waits in line for the network, and no longer once it waits apart.
    void cancel(Ticket ticket);
    // Empties the disk cache.
    void clear();
    // Bytes the disk cache holds, with the pictures on their way to it.
    [[nodiscard]] qint64 diskCacheSize() const;
    [[nodiscard]] QString cacheDirectory() const;
    // Ends the network and the disk threads as the application starts to shut down, dropping the
    // fetches waiting in line; fetches after that fail.
    void stopNetwork();

private:
    struct Waiter {
        Completion completion;
        qint64 firstBytes = 0;
        // Handed its first bytes already, waiting for the end of the file.
        bool answered = false;
    };
    enum class Stage { OnDisk, InLine, OnNetwork };
    struct Fetch {
        std::map<Ticket, Waiter> waiters; // in the order they came
        Stage stage = Stage::OnDisk;
        bool apart = false;
        QNetworkReply* reply = nullptr;
    };

    // Someone waits for the whole picture, to draw it.
    [[nodiscard]] static bool toDraw(const Fetch& fetch);
    void readFromDisk(const QUrl& url, const QByteArray& bytes);
    [[nodiscard]] FetchLine& lineOf(const Fetch& fetch) { return fetch.apart ? _apart : _line; }
    void fetchQueued();
    void request(const QUrl& url, bool apart);
    void replied(const QUrl& url, QNetworkReply* reply, bool tooLarge);
    // Hands the first bytes of a reply on its way to those who wait for no more.
    void arrived(const QUrl& url, QNetworkReply* reply);
    // A request that has had nothing for a while: asked again apart, or dropped when nobody waits.
    void quiet(const QUrl& url, QNetworkReply* reply);
    void takeOffNetwork(const QUrl& url, Fetch& fetch);
    void finished(const QUrl& url, const QByteArray& bytes);
    void failLater(const QUrl& url);

    QNetworkAccessManager* _network;
    QNetworkAccessManager* _apartNetwork;
    PictureDiskCache* _disk;
    QHash<QUrl, Fetch> _fetches;
    QHash<Ticket, QUrl> _ticketUrls;
    FetchLine _line{kRequestsPerHost, kRequestsAtOnce};
    FetchLine _apart{kRequestsPerHost, kApartAtOnce};
    // Larger than a picture may be.
    QSet<QUrl> _refused;
    QTimer _starting;
    Ticket _lastTicket = 0;
};

} // namespace net
