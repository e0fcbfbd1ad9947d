#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>

class QNetworkDiskCache;

namespace net {

// The pictures kept on disk, at most `maximumBytes` of them in `directory`, read and written on a
// thread of its own, so that the main thread never waits for the disk: a page of hundreds of
// megabytes of pictures is written while it scrolls. A read goes before the writes waiting for the
// thread; a picture still on its way to the disk is read from memory. Main thread only.
class PictureDiskCache : public QObject {
public:
    PictureDiskCache(const QString& directory, qint64 maximumBytes, QObject* parent);
    ~PictureDiskCache() override;

    // Hands `read` the bytes kept for `url`, or none; always later.
    void read(const QUrl& url, std::function<void(const QByteArray& bytes)> read);
    void write(const QUrl& url, const QByteArray& bytes);
    // Bytes on their way to the disk, held in memory until they are written.
    [[nodiscard]] qint64 bytesToWrite() const { return _bytesToWrite; }
    // Told on the main thread each time a write has landed.
    void setWritten(std::function<void()> written) { _written = std::move(written); }
    // Empties the cache: the writes on their way are dropped.
    void clear();
    // Bytes the cache holds, with those on their way to it.
    [[nodiscard]] qint64 size() const { return _onDisk + _bytesToWrite; }
    [[nodiscard]] QString directory() const { return _directory; }
    // Ends the thread, once the write going on is done; nothing is read or written after that. For
    // the application's shutdown.
    void stop();

private:
    void landed(const QUrl& url, quint64 generation);

    QString _directory;
    // Used on the thread; the lock keeps clear() and size() from the main thread apart from it.
    std::unique_ptr<QNetworkDiskCache> _cache;
    QMutex _lock;
    QThreadPool _thread;
    bool _stopped = false;
    // A clear moves it on: a write asked before a clear is dropped.
    std::atomic<quint64> _generation = 0;
    // What the cache's files take, as the thread last saw it.
    std::atomic<qint64> _onDisk = 0;
    QHash<QUrl, QByteArray> _toWrite;
    qint64 _bytesToWrite = 0;
    std::function<void()> _written;
};

} // namespace net
