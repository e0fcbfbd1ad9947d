#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kits {

// The album's thumbnails, decoded on workers a few at a time, the latest asked for first. An ask
// that waits behind many newer ones is dropped: its tile has scrolled away and asks again when it
// comes back.
class AlbumThumbnails : public QObject {
    Q_OBJECT
public:
    explicit AlbumThumbnails(const QSize& size, QObject* parent = nullptr);

    // The thumbnail when it is at hand (a null image for a file that did not decode); otherwise
    // nothing yet, and thumbnailReady follows.
    [[nodiscard]] std::optional<QImage> thumbnailOf(const QString& path);

Q_SIGNALS:
    void thumbnailReady(const QString& path, const QImage& image);

private:
    void startWaiting();
    void finish(const QString& path, const QImage& image);

    QSize _size;
    QCache<QString, QImage> _cache;
    QStringList _waiting;
    QSet<QString> _running;
};

} // namespace kits
