#pragma once

#include "platform/net/images/image_loader.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTextObjectInterface>
#include <QTimer>
#include <QUrl>
#include <functional>

class QTextDocument;

namespace ui {

// The pictures of a page shown by the web view, in place of Qt's own image handler, which reads a
// picture it was not given from the local disk. Only http and https pictures are asked of the image
// loader; any other source draws nothing and takes no room. A picture takes the size the page gives it
// (or its own), shrunk, keeping its shape, to the room of its line and to a few screens' height.
// Pictures that arrive close together are handed on as one batch.
class PagePictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr double kMaximumHeight = 2400;
    static constexpr int kBatchMilliseconds = 50;

    // `arrived` is given the document positions of the pictures of a batch that came in.
    explicit PagePictures(std::function<void(const QList<int>& positions)> arrived,
                          QObject* parent = nullptr);
    ~PagePictures() override;

    // Takes over the pictures of `document`, forgetting those of the page before.
    void showOn(QTextDocument* document);
    [[nodiscard]] bool isLoading() const { return !_pending.isEmpty() || _batch.isActive(); }

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    [[nodiscard]] static QUrl sourceOf(const QTextDocument* document, const QTextFormat& format);
    void keep(const QUrl& url, const QImage& picture);
    void fetch(const QUrl& url);
    void pictureArrived(const QUrl& url, const QImage& image);
    void handOnBatch();
    void cancelPending();

    std::function<void(const QList<int>&)> _arrived;
    QPointer<QTextDocument> _document;
    QHash<QUrl, QImage> _pictures; // a null image failed
    QHash<QUrl, net::ImageLoader::Ticket> _pending;
    QHash<QUrl, QSet<int>> _waitingAt; // where the layout met a picture on its way
    QList<int> _batchPositions;
    QTimer _batch;
};

} // namespace ui
