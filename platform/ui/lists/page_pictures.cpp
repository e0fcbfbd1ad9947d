/*
 * Serves the image objects of a text document in place of the default image handler.
 * intrinsicSize, called during layout, looks a source up in its own table, then in the loader's
 * memory cache, and otherwise starts one fetch per URL and records each position that waits for
 * it. Arrivals are stored, shrunk to the page width, and their waiting positions are collected. A
 * single-shot timer then hands the positions on, sorted, as one batch. showOn resets all of this
 * for a new document and registers the handler, so layout uses it only after that call.
 */
#include "platform/ui/lists/page_pictures.h"

#include "platform/foundation/picture_shrinking.h"
#include "platform/net/http/http_client.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QtMath>
#include <algorithm>

namespace ui {

namespace {

// A length the page gave, or -1 where it gave none or none that can be drawn.
double givenLength(const QTextFormat& format, int property) {
    if (!format.hasProperty(property)) {
        return -1;
    }
    const double length = format.doubleProperty(property);
    // NaN, infinite, zero or negative lengths count as not given.
    return qIsFinite(length) && length > 0 ? length : -1;
}

// The width a picture's line leaves: the page's width less its margins and those of the paragraph.
double roomAt(const QTextDocument* document, int position) {
    const QTextFrameFormat page = document->rootFrame()->frameFormat();
    const QTextBlockFormat block = document->findBlock(position).blockFormat();
    // Only a positive first-line indent reduces the room; a negative one does not add any.
    return document->textWidth() - page.leftMargin() - page.rightMargin() - 2 * page.padding() -
           2 * page.border() - block.leftMargin() - block.rightMargin() - std::max(0.0, block.textIndent());
}

} // namespace

PagePictures::PagePictures(std::function<void(const QList<int>& positions)> arrived, QObject* parent)
    : QObject(parent)
    , _arrived(std::move(arrived)) {
    _batch.setSingleShot(true);
    _batch.setInterval(kBatchMilliseconds);
    connect(&_batch, &QTimer::timeout, this, [this] { handOnBatch(); });
}

PagePictures::~PagePictures() {
    cancelPending();
}

void PagePictures::showOn(QTextDocument* document) {
    cancelPending();
    _pictures.clear();
    _waitingAt.clear();
    _batchPositions.clear();
    _batch.stop();
    _document = document;
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

// A picture is never drawn wider than the page: a wider one is kept at the page's width, so that a
// page of many large pictures holds no more than it shows.
void PagePictures::keep(const QUrl& url, const QImage& picture) {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1;
    // The limit is in device pixels: a text width of 400 at pixel ratio 2 keeps pictures up to 800
    // pixels wide as they are. With no document or no text width, nothing is shrunk.
    const int widest = _document != nullptr ? qCeil(_document->textWidth() * ratio) : 0;
    if (widest <= 0 || picture.width() <= widest) {
        _pictures.insert(url, picture);
        return;
    }
    // The height keeps the picture's shape and is never below 1: a 1600 by 900 picture with a
    // limit of 800 becomes 800 by 450.
    const int height = std::max(1, qRound(double(picture.height()) * widest / picture.width()));
    _pictures.insert(url, foundation::shrunkPicture(picture, {widest, height}));
}

QUrl PagePictures::sourceOf(const QTextDocument* document, const QTextFormat& format) {
    // A relative source resolves against the document's base URL, so the same name on two pages
    // can differ.
    return document->baseUrl().resolved(QUrl(format.toImageFormat().name()));
}

QSizeF PagePictures::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) {
    const QUrl url = sourceOf(document, format);
    if (!net::isWebUrl(url)) {
        return {};
    }
    // A failed load is also stored, as a null image, so it is not fetched again and takes size 0.
    if (!_pictures.contains(url)) {
        if (const QImage cached = net::ImageLoader::shared().cachedImage(url); !cached.isNull()) {
            keep(url, cached);
        } else {
            // The position is recorded even while a fetch for the URL is running, so every place
            // that uses the URL is handed on when the picture arrives.
            _waitingAt[url].insert(position);
            if (!_pending.contains(url)) {
                fetch(url);
            }
        }
    }
    const QImage picture = _pictures.value(url);
    const QSizeF own = picture.isNull() ? QSizeF(0, 0) : picture.deviceIndependentSize();
    double width = givenLength(format, QTextFormat::ImageWidth);
    double height = givenLength(format, QTextFormat::ImageHeight);
    if (width < 0 && height < 0) {
        width = own.width();
        height = own.height();
    } else if (width < 0) {
        // A single given length sets the other from the picture's shape: height 100 with a 300 by
        // 150 picture gives width 200. With no picture yet, the missing length is 0.
        width = own.isEmpty() ? 0 : height * own.width() / own.height();
    } else if (height < 0) {
        height = own.isEmpty() ? 0 : width * own.height() / own.width();
    }
    double scale = 1;
    const double room = roomAt(document, position);
    if (document->textWidth() > 0 && width > room) {
        scale = std::max(0.0, room) / width;
    }
    // The height cap is checked after the width fit and replaces its scale: a 500 by 6000 picture
    // in 1000 of room keeps scale 1, then becomes 0.4, giving 200 by 2400.
    if (height * scale > kMaximumHeight) {
        scale = kMaximumHeight / height;
    }
    return {width * scale, height * scale};
}

void PagePictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document,
                              int /*position*/, const QTextFormat& format) {
    const QImage picture = _pictures.value(sourceOf(document, format));
    if (picture.isNull() || rect.isEmpty()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, picture);
    painter->restore();
}

void PagePictures::fetch(const QUrl& url) {
    const QPointer<PagePictures> self(this);
    // A placeholder goes in before the call because a cached answer runs the callback right away
    // and removes the entry; the check below then does not store a ticket for a load that has
    // already finished.
    _pending.insert(url, 0);
    const net::ImageLoader::Ticket ticket =
        net::ImageLoader::shared().loadImage(url, [self, url](const QImage& image) {
            if (self) {
                self->pictureArrived(url, image);
            }
        });
    if (_pending.contains(url)) {
        _pending[url] = ticket;
    }
}

void PagePictures::pictureArrived(const QUrl& url, const QImage& image) {
    _pending.remove(url);
    keep(url, image);
    const QSet<int> positions = _waitingAt.take(url);
    // A failed picture's positions are dropped and not handed on.
    if (!image.isNull()) {
        for (const int position : positions) {
            _batchPositions.append(position);
        }
    }
    // The timer is not restarted while it runs, so a batch goes out within 50 ms of its first
    // arrival. A failure also starts it, which keeps isLoading true until it fires.
    if (!_batch.isActive()) {
        _batch.start();
    }
}

void PagePictures::handOnBatch() {
    // The list is emptied before calling out, so pictures that arrive during the callback start a
    // new batch. A batch made only of failures is handed on as an empty list.
    QList<int> positions = std::exchange(_batchPositions, {});
    std::sort(positions.begin(), positions.end());
    _arrived(positions);
}

void PagePictures::cancelPending() {
    for (const net::ImageLoader::Ticket ticket : std::as_const(_pending)) {
        net::ImageLoader::shared().cancel(ticket);
    }
    _pending.clear();
}

} // namespace ui
