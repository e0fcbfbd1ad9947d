#pragma once

#include "platform/net/images/image_loader.h"

#include <QHash>
#include <QImage>
#include <QObject>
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
// (or its own), shrunk, keeping its shape, to the room of its line, whatever its height, as long as
// the page's pictures stay within kMaximumHeight in all; until its size comes it holds a line's
// height. The layout needs only the pictures' sizes, read from their headers; a picture is decoded as
// it is drawn, at the size it is drawn, and held while it is on screen, so that a page holds no more
// than it shows. A picture too tall to be held whole at that size is decoded a band at a time, the
// bands in sight; they are of use to no other view, and leave the image loader's memory with the view.
// A picture that failed to decode is not asked for again, and one scrolled out of sight before it was
// decoded is no longer waited for. Sizes that arrive close together are handed on as one batch, two
// thousand pictures a turn of the event loop: a paragraph of thousands of pictures of a few sources
// has their sizes all at once.
class PagePictures : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int kBatchMilliseconds = 50;
    static constexpr qsizetype kPicturesATurn = 2000;
    static constexpr qint64 kAskNanoseconds = 4'000'000;
    // A picture larger than this at the size it is drawn is decoded in bands of this size.
    static constexpr qint64 kBandBytes = 8 * 1024 * 1024;
    // The height a page's pictures may take in all, in points: with the most its text may take, still
    // within what the layout can place (past some 8.4 million points it never finishes). Past it, a
    // picture is shrunk, keeping its shape, to what is left.
    static constexpr double kMaximumHeight = 4'000'000;
    // The height a picture holds while its size is on its way, a line of text's, outside that bound.
    // The layout ends a step of its work only some 2,000 points further down the page: pictures of no
    // height would have a step lay out the rest of the page at once, a page of thousands of them taking
    // a tenth of a second.
    static constexpr double kProvisionalHeight = 20;

    // `arrived` is given the document positions of the pictures whose sizes came in as a batch;
    // `decoded` is told that a picture to draw came in.
    PagePictures(std::function<void(const QList<int>& positions)> arrived, std::function<void()> decoded,
                 QObject* parent = nullptr);
    ~PagePictures() override;

    // Takes over the pictures of `document`, forgetting those of the page before.
    void showOn(QTextDocument* document);
    // The pictures' sizes are on their way.
    [[nodiscard]] bool isLoading() const { return !_sizeLoads.isEmpty() || _batch.isActive(); }
    // A paint of the part `painted` of the page, of which `inSight` shows on screen: the pictures it
    // draws are held until the next paint ends, whatever the image loader's cache lets go of, and
    // those on their way out of sight are no longer waited for.
    void beginPaint(const QRectF& painted, const QRectF& inSight);
    void endPaint();

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    // A picture on its way from the image loader, and where it is drawn.
    struct Decode {
        net::ImageLoader::Ticket ticket = 0; // 0 until the loader is asked
        QRectF at;
    };

    // The width of the box a picture at `position` stands in: the page, a table cell, a list item, less
    // the margins and indents of its paragraph.
    [[nodiscard]] static double roomAt(const QTextDocument* document, int position);
    [[nodiscard]] static QUrl sourceOf(const QTextDocument* document, const QTextFormat& format);
    void draw(QPainter* painter, const QRectF& rect, const net::DrawnPicture& drawn);
    [[nodiscard]] QImage pictureFor(const net::DrawnPicture& drawn, const QRectF& rect);
    void askSizes();
    void loadSize(const QUrl& url);
    void sizeArrived(const QUrl& url, const QSize& size, bool sure);
    void decode(const net::DrawnPicture& drawn, const QRectF& rect);
    void handOnBatch();
    void cancelLoads();
    // The view goes: the bands it alone asked of the image loader go with it.
    void goAway();

    std::function<void(const QList<int>&)> _arrived;
    std::function<void()> _decoded;
    QHash<QUrl, QSize> _sizes;                        // in pixels; an invalid size failed
    QHash<QUrl, net::ImageLoader::Ticket> _sizeLoads; // 0 while waiting to be asked; until sure
    QList<QUrl> _toAsk;
    QTimer _asking;
    QHash<QUrl, QSet<int>> _waitingAt; // where the layout met a picture whose size is not sure
    QHash<int, double> _heightAt;      // the height each picture of the page was given
    double _height = 0;                // their sum
    QList<int> _batchPositions;
    QTimer _batch;
    QHash<net::DrawnPicture, QImage> _held;    // drawn by the last paint, or come in since
    QHash<net::DrawnPicture, QImage> _drawing; // drawn by the paint going on
    QHash<net::DrawnPicture, Decode> _decodes;
    QSet<net::DrawnPicture> _bands; // asked of the image loader
    QSet<net::DrawnPicture> _failed;
    QRectF _painted;
    QRectF _inSight;
};

} // namespace ui
