#include "platform/ui/page/page_pictures.h"

#include "platform/net/http/http_client.h"
#include "platform/ui/page/page_attributes.h"

#include <QElapsedTimer>
#include <QPaintDevice>
#include <QPainter>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtMath>
#include <algorithm>
#include <optional>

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

double boxWidth(const QTextDocument* document, const QTextFrame* frame, int position);

// What a width the page gave makes of the room it has: points, no more than the room, or a share of it.
double widthWithin(const QTextLength& given, double room) {
    switch (given.type()) {
    case QTextLength::FixedLength:
        return std::min(room, given.rawValue());
    case QTextLength::PercentageLength:
        return room * given.rawValue() / 100;
    default:
        return room;
    }
}

// The width of the column of `table` that holds `cell`, or of the columns it spans, as the table's
// width shares them out: a column of a given width or share takes it, and the others share what is
// left evenly. Less the cell's paddings and borders.
double cellWidth(const QTextDocument* document, const QTextTable* table, const QTextTableCell& cell) {
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    const double width =
        widthWithin(format.width(), boxWidth(document, table->parentFrame(), table->firstPosition()) -
                                        format.leftMargin() - format.rightMargin()) -
        2 * (format.border() + format.padding()) - (columns + 1) * format.cellSpacing();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    const auto columnWidth = [&constraints, width](int column, double share) {
        const bool given =
            column < constraints.size() && constraints.at(column).type() != QTextLength::VariableLength;
        return given ? widthWithin(constraints.at(column), width) : share;
    };
    double given = 0;
    int sharing = 0;
    for (int column = 0; column < columns; ++column) {
        given += columnWidth(column, 0);
        sharing += columnWidth(column, -1) < 0 ? 1 : 0;
    }
    const double share = sharing == 0 ? 0 : std::max(0.0, width - given) / sharing;
    double spanned = (cell.columnSpan() - 1) * format.cellSpacing();
    for (int column = cell.column(); column < cell.column() + cell.columnSpan(); ++column) {
        spanned += columnWidth(column, share);
    }
    const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    const auto padding = [&cellFormat, &format](int property) {
        return cellFormat.hasProperty(property) ? cellFormat.doubleProperty(property) : format.cellPadding();
    };
    return spanned - padding(QTextFormat::TableCellLeftPadding) -
           padding(QTextFormat::TableCellRightPadding) - 2 * format.border();
}

// The width `frame` leaves what stands at `position` in it: the page's width, or a table cell's, or
// the box of the frame around, less the frame's margins, paddings and borders.
double boxWidth(const QTextDocument* document, const QTextFrame* frame, int position) {
    if (const auto* table = qobject_cast<const QTextTable*>(frame)) {
        return cellWidth(document, table, table->cellAt(position));
    }
    const QTextFrameFormat format = frame->frameFormat();
    const QTextFrame* around = frame->parentFrame();
    const double room =
        around == nullptr ? document->textWidth() : boxWidth(document, around, frame->firstPosition());
    return widthWithin(format.width(), room - format.leftMargin() - format.rightMargin()) -
           2 * (format.padding() + format.border());
}

} // namespace

double PagePictures::roomAt(const QTextDocument* document, int position) {
    const QTextBlock block = document->findBlock(position);
    const QTextBlockFormat format = block.blockFormat();
    // The indent of a list's items and of an indented block, as the layout gives it.
    const double indent =
        format.indent() + (block.textList() != nullptr ? block.textList()->format().indent() : 0);
    return boxWidth(document, document->frameAt(position), position) - format.leftMargin() -
           format.rightMargin() - std::max(0.0, format.textIndent()) - indent * document->indentWidth();
}

PagePictures::PagePictures(std::function<void(const QList<int>& positions)> arrived,
                           std::function<void()> decoded, QObject* parent)
    : QObject(parent)
    , _arrived(std::move(arrived))
    , _decoded(std::move(decoded)) {
    _batch.setSingleShot(true);
    connect(&_batch, &QTimer::timeout, this, [this] { handOnBatch(); });
    _asking.setSingleShot(true);
    _asking.setInterval(0);
    connect(&_asking, &QTimer::timeout, this, [this] { askSizes(); });
}

PagePictures::~PagePictures() {
    goAway();
}

void PagePictures::showOn(QTextDocument* document) {
    // The bands stay in the loader's memory: a page shown again (each product reply loads it again)
    // draws them from there.
    cancelLoads();
    net::ImageLoader::shared().giveMemoryBackWhenRested();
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
        if (decode->at.intersects(_inSight)) {
            ++decode;
            continue;
        }
        net::ImageLoader::shared().cancel(decode->ticket);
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
    const auto known = _sizes.constFind(url);
    const bool waiting = known == _sizes.cend();
    if (waiting || _sizeLoads.contains(url)) {
        _waitingAt[url].insert(position);
    }
    if (waiting && !_sizeLoads.contains(url)) {
        _sizeLoads.insert(url, 0);
        _toAsk.append(url);
        _asking.start();
    }
    const QSize size = waiting ? QSize() : *known;
    // A pixel of the picture is a point of the page, as in a browser.
    const QSizeF own = size.isValid() ? QSizeF(size) : QSizeF(0, 0);
    const double room = roomAt(document, position);
    double width = givenLength(format, QTextFormat::ImageWidth);
    double height = givenLength(format, QTextFormat::ImageHeight);
    if (const std::optional<double> share =
            PageAttributes::shareOfBox(format.doubleProperty(QTextFormat::ImageWidth));
        share && document->textWidth() > 0) {
        width = std::max(0.0, room) * *share / 100;
    }
    if (width < 0 && height < 0) {
        width = own.width();
        height = own.height();
    } else if (width < 0) {
        width = own.isEmpty() ? 0 : height * own.width() / own.height();
    } else if (height < 0) {
        height = own.isEmpty() ? 0 : width * own.height() / own.width();
    }
    double scale = 1;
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
    if (waiting && height * scale == 0) {
        return {width * scale, kProvisionalHeight};
    }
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
        net::ImageLoader::shared().loadImageSize(url, [self, url](const QSize& size, bool sure) {
            if (self) {
                self->sizeArrived(url, size, sure);
            }
        });
    if (_sizeLoads.contains(url)) {
        _sizeLoads[url] = ticket;
    }
}

void PagePictures::sizeArrived(const QUrl& url, const QSize& size, bool sure) {
    if (sure) {
        _sizeLoads.remove(url);
    }
    _sizes.insert(url, size);
    // A picture that failed, or whose size was withdrawn, gives back the height it held.
    const QSet<int> positions = sure ? _waitingAt.take(url) : _waitingAt.value(url);
    for (const int position : positions) {
        _batchPositions.append(position);
    }
    if (!_batch.isActive()) {
        _batch.start(kBatchMilliseconds);
    }
}

void PagePictures::decode(const net::DrawnPicture& drawn, const QRectF& rect) {
    const QPointer<PagePictures> self(this);
    _decodes.insert(drawn, {.at = rect});
    if (drawn.target.isBand()) {
        _bands.insert(drawn);
    }
    const net::ImageLoader::Ticket ticket =
        net::ImageLoader::shared().loadImage(drawn.url, drawn.target, [self, drawn](const QImage& image) {
            if (!self) {
                return;
            }
            self->_decodes.remove(drawn);
            if (image.isNull()) {
                self->_failed.insert(drawn);
            } else {
                self->_held.insert(drawn, image);
                self->_decoded();
            }
        });
    if (const auto decode = _decodes.find(drawn); decode != _decodes.end()) {
        decode->ticket = ticket;
    }
}

void PagePictures::handOnBatch() {
    const qsizetype count = std::min(_batchPositions.size(), kPicturesATurn);
    QList<int> positions = _batchPositions.first(count);
    _batchPositions.remove(0, count);
    if (!_batchPositions.isEmpty()) {
        _batch.start(0);
    }
    std::sort(positions.begin(), positions.end());
    _arrived(positions);
}

void PagePictures::goAway() {
    cancelLoads();
    net::ImageLoader& loader = net::ImageLoader::shared();
    for (const net::DrawnPicture& band : std::as_const(_bands)) {
        loader.forgetImage(band.url, band.target);
    }
    _bands.clear();
    loader.giveMemoryBackWhenRested();
}

void PagePictures::cancelLoads() {
    for (const net::ImageLoader::Ticket ticket : std::as_const(_sizeLoads)) {
        net::ImageLoader::shared().cancel(ticket);
    }
    _sizeLoads.clear();
    _toAsk.clear();
    _asking.stop();
    for (const Decode& decode : std::as_const(_decodes)) {
        net::ImageLoader::shared().cancel(decode.ticket);
    }
    _decodes.clear();
}

} // namespace ui
