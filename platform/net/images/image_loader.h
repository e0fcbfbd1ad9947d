#pragma once

#include "platform/net/images/image_target.h"
#include "platform/net/images/picture_fetcher.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace net {

// Loads pictures from URLs for the image views and the web view, each decoded at the size it is drawn
// (its ImageTarget, see picture_decoding.h). Decoded pictures stay in a memory cache that holds at
// most kMemoryCacheBytes, the least recently used going first; their bytes stay in the disk cache of
// the PictureFetcher. However many callers wait for one URL, one request fetches it. A URL that is not
// http or https, a failed fetch and bytes that are no picture are failures. Everything runs on the
// main thread; sizes are read and pictures decoded on a few threads of the loader's own, sizes first,
// then the latest picture asked first. A picture whose file claims more than its decoder may take is
// a failure (see picture_decoding.h).
class ImageLoader : public QObject {
public:
    using Ticket = quint64;
    // A null image means the load failed.
    using Completion = std::function<void(const QImage& image)>;
    // An invalid size means the load failed. Not `sure`: the size was read from the first bytes of a
    // file that may yet fail, and the completion runs once more as the file ends, with the size
    // again or, where the file failed, an invalid size.
    using SizeCompletion = std::function<void(const QSize& size, bool sure)>;

    static constexpr qint64 kMaximumImageBytes = PictureFetcher::kMaximumImageBytes;
    static constexpr qint64 kMemoryCacheBytes = 64 * 1024 * 1024;
    // What one decoded picture may take: a larger one is decoded smaller.
    static constexpr qint64 kMaximumDecodedBytes = kMemoryCacheBytes / 2;

    [[nodiscard]] static ImageLoader& shared();

    // An image already in memory is handed to `completion` before this returns (answering 0);
    // otherwise the completion runs later unless the ticket is cancelled. A URL that is not http or
    // https loads nothing (0, and no call).
    Ticket loadImage(const QUrl& url, const ImageTarget& target, Completion completion);
    // The picture's own size in pixels, as its header gives it, without decoding it: read from the
    // first bytes of the file, which goes on into the disk cache to be drawn from there. Always
    // answered later, and a size not sure once more; a URL that is not http or https loads nothing
    // (0, and no call).
    Ticket loadImageSize(const QUrl& url, SizeCompletion completion);
    // The completion of a cancelled ticket never runs. A picture nobody waits for any more is not
    // decoded, nor fetched unless it is on the network already (see PictureFetcher::cancel).
    void cancel(Ticket ticket);

    [[nodiscard]] QImage cachedImage(const QUrl& url, const ImageTarget& target) const;
    // Bytes of the decoded pictures the memory cache holds.
    [[nodiscard]] qint64 memoryCacheBytes() const { return _memory.totalCost(); }
    // Empties the memory and the disk cache.
    void clearCache();
    // Bytes the disk cache holds.
    [[nodiscard]] qint64 diskCacheSize() const;
    [[nodiscard]] QString cacheDirectory() const;
    // Loads started and not yet handed out; tests wait for 0.
    [[nodiscard]] int loadsInFlight() const { return int(_loads.size() + _sizeLoads.size()); }

private:
    struct Waiter {
        Ticket ticket;
        Completion completion;
    };
    struct Load {
        QList<Waiter> waiters;
        // Cleared while nobody waits: a decode that has not started yet is then skipped.
        std::shared_ptr<std::atomic_bool> wanted = std::make_shared<std::atomic_bool>(true);
        // The bytes on their way; 0 once they have come.
        PictureFetcher::Ticket fetch = 0;
    };
    struct SizeWaiter {
        Ticket ticket;
        SizeCompletion completion;
    };
    struct SizeLoad {
        QList<SizeWaiter> waiters;
        // The bytes the size is read from.
        PictureFetcher::Ticket fetch = 0;
        // Told from the first bytes of a file whose end is awaited.
        std::optional<QSize> told;
    };

    ImageLoader();
    // Ends the network thread and the decoding threads as the application starts to shut down; loads
    // after that fail.
    void shutDown();
    void decode(const DrawnPicture& key, const QByteArray& bytes);
    // `image` is empty where the decode was skipped because nobody waited for it.
    void decoded(const DrawnPicture& key, const QByteArray& bytes, const std::optional<QImage>& image);
    void readSize(const QUrl& url, qint64 firstBytes);
    void sizeFound(const QUrl& url, const QSize& size, bool complete, PictureFetcher::Part part);
    void sizeRead(const QUrl& url, const QSize& size);

    PictureFetcher* _fetcher;
    QThreadPool _decoders;
    int _lastDecode = 0;
    QCache<DrawnPicture, QImage> _memory;
    QHash<DrawnPicture, Load> _loads;
    QHash<QUrl, SizeLoad> _sizeLoads;
    // What each ticket waits for.
    QHash<Ticket, DrawnPicture> _ticketLoads;
    QHash<Ticket, QUrl> _ticketSizes;
    Ticket _lastTicket = 0;
};

} // namespace net
