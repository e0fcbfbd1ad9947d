#include "platform/ui/page/page_pictures.h"

#include "platform/net/http/http_client.h"

#include <QElapsedTimer>
#include <QPaintDevice>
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
    return qIsFinite(length) && length > 0 ? length : -1;
}

// The width a picture's line leaves: the page's width less its margins and those of the paragraph.
double roomAt(const QTextDocument* document, int position) {
    const QTextFrameFormat page = document->rootFrame()->frameFormat();
    const QTextBlockFormat block = document->findBlock(position).blockFormat();
    return document->textWidth() - page.leftMargin() - page.rightMargin() - 2 * page.padding() -
           2 * page.border() - block.leftMargin() - block.rightMargin() - std::max(0.0, block.textIndent());
}

} // namespace

PagePictures::PagePictures(std::function<void(const QList<int>& positions)> arrived,
                           std::function<void()> decoded, QObject* parent)
    : QObject(parent)
    , _arrived(std::move(arrived))
    , _decoded(std::move(decoded)) {
    _batch.setSingleShot(true);
    _batch.setInterval(kBatchMilliseconds);
    connect(&_batch, &QTimer::timeout, this, [this] { handOnBatch(); });
    _asking.setSingleShot(true);
    _asking.setInterval(0);
    connect(&_asking, &QTimer::timeout, this, [this] { askSizes(); });
}

PagePictures::~PagePictures() {
    cancelLoads();
}

void PagePictures::showOn(QTextDocument* document) {
    cancelLoads();
    _sizes.clear();
    _waitingAt.clear();
    _heightAt.clear();
    _height = 0;
    _batchPositions.clear();
    _batch.stop();
    _held.clear();
    _drawing.clear();
    _failed.clear();
    document->documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

void PagePictures::beginPaint(const QRectF& painted, const QRectF& inSight) {
    _painted = painted;
    _inSight = inSight;
}

void PagePictures::endPaint() {
    _held = std::exchange(_drawing, {});
    for (auto decode = _decodes.begin(); decode != _decodes.end();) {
        if (_decodedAt.value(decode.key()).intersects(_inSight)) {
            ++decode;
            continue;
        }
        net::ImageLoader::shared().cancel(decode.value());
        _decodedAt.remove(decode.key());
        decode = _decodes.erase(decode);
    }
}

QUrl PagePictures::sourceOf(const QTextDocument* document, const QTextFormat& format) {
    return document->baseUrl().resolved(QUrl(format.toImageFormat().name()));
}

QSizeF PagePictures::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) {
    const QUrl url = sourceOf(document, format);
    if (!net::isWebUrl(url)) {
        return {};
    }
    if (!_sizes.contains(url)) {
        _waitingAt[url].insert(position);
        if (!_sizeLoads.contains(url)) {
            _sizeLoads.insert(url, 0);
            _toAsk.append(url);
            _asking.start();
        }
    }
    const QSize size = _sizes.value(url);
    // A pixel of the picture is a point of the page, as in a browser.
    const QSizeF own = size.isValid() ? QSizeF(size) : QSizeF(0, 0);
    double width = givenLength(format, QTextFormat::ImageWidth);
    double height = givenLength(format, QTextFormat::ImageHeight);
    if (width < 0 && height < 0) {
        width = own.width();
        height = own.height();
    } else if (width < 0) {
        width = own.isEmpty() ? 0 : height * own.width() / own.height();
    } else if (height < 0) {
        height = own.isEmpty() ? 0 : width * own.height() / own.width();
    }
    double scale = 1;
    const double room = roomAt(document, position);
    if (document->textWidth() > 0 && width > room) {
        scale = std::max(0.0, room) / width;
    }
    const double given = _heightAt.value(position);
    const double left = std::max(0.0, kMaximumHeight - (_height - given));
    if (height * scale > left) {
        scale = left / height;
    }
    _height += height * scale - given;
    _heightAt.insert(position, height * scale);
    return {width * scale, height * scale};
}

void PagePictures::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document,
                              int /*position*/, const QTextFormat& format) {
    if (rect.isEmpty()) {
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    net::DrawnPicture drawn{sourceOf(document, format),
                            net::ImageTarget::of(rect.size(), ratio, Qt::IgnoreAspectRatio)};
    const QSize& box = drawn.target.pixels;
    const qint64 rowBytes = qint64(box.width()) * 4;
    if (rowBytes * box.height() <= kBandBytes) {
        draw(painter, rect, drawn);
        return;
    }
    // The bands the paint shows, in rows of the box.
    const int bandRows = int(std::max<qint64>(1, kBandBytes / rowBytes));
    const QRectF shown = rect.intersected(_painted.isEmpty() ? rect : _painted);
    const int first = std::max(0, int((shown.top() - rect.top()) * ratio) / bandRows);
    const int last = std::min(box.height() - 1, int((shown.bottom() - rect.top()) * ratio)) / bandRows;
    for (int band = first; band <= last; ++band) {
        drawn.target.bandTop = band * bandRows;
        drawn.target.bandBottom = std::min(box.height(), (band + 1) * bandRows);
        draw(painter,
             QRectF(rect.left(), rect.top() + drawn.target.bandTop / ratio, rect.width(),
                    (drawn.target.bandBottom - drawn.target.bandTop) / ratio),
             drawn);
    }
}

void PagePictures::draw(QPainter* painter, const QRectF& rect, const net::DrawnPicture& drawn) {
    const QImage picture = pictureFor(drawn, rect);
    if (picture.isNull()) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, picture);
    painter->restore();
}

// The picture as `drawn` asks for it, held for this paint; asked of the image loader when it is not
// in memory. Asking the loader's cache first keeps what is on screen the latest used there.
QImage PagePictures::pictureFor(const net::DrawnPicture& drawn, const QRectF& rect) {
    QImage picture = net::ImageLoader::shared().cachedImage(drawn.url, drawn.target);
    if (picture.isNull()) {
        picture = _drawing.value(drawn);
    }
    if (picture.isNull()) {
        picture = _held.value(drawn);
    }
    if (picture.isNull()) {
        if (_sizes.value(drawn.url).isValid() && !_decodes.contains(drawn) && !_failed.contains(drawn)) {
            decode(drawn, rect);
        }
        return {};
    }
    _drawing.insert(drawn, picture);
    return picture;
}

// A layout meets thousands of pictures at once: they are asked for a slice at a time, between the
// events of the main thread.
void PagePictures::askSizes() {
    QElapsedTimer clock;
    clock.start();
    while (!_toAsk.isEmpty()) {
        loadSize(_toAsk.takeFirst());
        if (clock.nsecsElapsed() >= kAskNanoseconds && !_toAsk.isEmpty()) {
            _asking.start();
            return;
        }
    }
}

void PagePictures::loadSize(const QUrl& url) {
    const QPointer<PagePictures> self(this);
    const net::ImageLoader::Ticket ticket =
        net::ImageLoader::shared().loadImageSize(url, [self, url](const QSize& size) {
            if (self) {
                self->sizeArrived(url, size);
            }
        });
    if (_sizeLoads.contains(url)) {
        _sizeLoads[url] = ticket;
    }
}

void PagePictures::sizeArrived(const QUrl& url, const QSize& size) {
    _sizeLoads.remove(url);
    _sizes.insert(url, size);
    const QSet<int> positions = _waitingAt.take(url);
    if (size.isValid()) {
        for (const int position : positions) {
            _batchPositions.append(position);
        }
    }
    if (!_batch.isActive()) {
        _batch.start();
    }
}

void PagePictures::decode(const net::DrawnPicture& drawn, const QRectF& rect) {
    const QPointer<PagePictures> self(this);
    _decodes.insert(drawn, 0);
    _decodedAt.insert(drawn, rect);
    const net::ImageLoader::Ticket ticket =
        net::ImageLoader::shared().loadImage(drawn.url, drawn.target, [self, drawn](const QImage& image) {
            if (!self) {
                return;
            }
            self->_decodes.remove(drawn);
            self->_decodedAt.remove(drawn);
            if (image.isNull()) {
                self->_failed.insert(drawn);
            } else {
                self->_held.insert(drawn, image);
                self->_decoded();
            }
        });
    if (_decodes.contains(drawn)) {
        _decodes[drawn] = ticket;
    }
}

void PagePictures::handOnBatch() {
    QList<int> positions = std::exchange(_batchPositions, {});
    std::sort(positions.begin(), positions.end());
    _arrived(positions);
}

void PagePictures::cancelLoads() {
    for (const net::ImageLoader::Ticket ticket : std::as_const(_sizeLoads)) {
        net::ImageLoader::shared().cancel(ticket);
    }
    _sizeLoads.clear();
    _toAsk.clear();
    _asking.stop();
    for (const net::ImageLoader::Ticket ticket : std::as_const(_decodes)) {
        net::ImageLoader::shared().cancel(ticket);
    }
    _decodes.clear();
    _decodedAt.clear();
}

} // namespace ui
