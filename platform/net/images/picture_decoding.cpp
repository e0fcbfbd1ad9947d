#include "platform/net/images/picture_decoding.h"

#include "platform/foundation/picture_shrinking.h"
#include "platform/net/images/picture_header.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

namespace net {

namespace {

// The fewest bytes a decoded pixel takes.
constexpr int kLeastBytesPerPixel = 4;

// How a picture is decoded: scaled to `scaled`, of which `clip` is kept, and how much smaller than the
// target asks memory made it.
struct Placement {
    QSize scaled;
    QRect clip;
    double shrink = 1;
};

QSize scaledBy(const QSize& size, double scale) {
    return {std::max(1, int(std::lround(size.width() * scale))),
            std::max(1, int(std::lround(size.height() * scale)))};
}

// The part of a picture scaled to `scaled` that a box of `box` shows, centred.
QRect centred(const QSize& scaled, const QSize& box) {
    const QSize shown = scaled.boundedTo(box);
    return {QPoint((scaled.width() - shown.width()) / 2, (scaled.height() - shown.height()) / 2), shown};
}

// The rows of a band of the box, in a picture stretched over the box at `scaled`.
QRect bandIn(const QSize& scaled, const ImageTarget& target) {
    const double down = double(scaled.height()) / target.pixels.height();
    const int top = std::clamp(int(std::floor(target.bandTop * down)), 0, scaled.height() - 1);
    const int bottom = std::clamp(int(std::ceil(target.bandBottom * down)), top + 1, scaled.height());
    return {0, top, scaled.width(), bottom - top};
}

Placement placementFor(const QSize& own, const ImageTarget& target) {
    const QSize& box = target.pixels;
    if (box.isEmpty() || target.mode == Qt::IgnoreAspectRatio) {
        const QSize scaled = box.isEmpty() ? own : own.boundedTo(box);
        return {scaled, target.isBand() && !box.isEmpty() ? bandIn(scaled, target) : QRect(QPoint(), scaled)};
    }
    const double across = double(box.width()) / own.width();
    const double down = double(box.height()) / own.height();
    const bool covers = target.mode == Qt::KeepAspectRatioByExpanding;
    const QSize scaled =
        scaledBy(own, std::min(1.0, covers ? std::max(across, down) : std::min(across, down)));
    return {scaled, covers ? centred(scaled, box) : QRect(QPoint(), scaled)};
}

int bytesPerPixel(QImage::Format format) {
    return std::max(kLeastBytesPerPixel, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

// The placement made smaller, keeping its shape, where what it keeps would pass `maximumBytes` at
// `pixelBytes` a pixel.
Placement boundedTo(const Placement& placement, int pixelBytes, qint64 maximumBytes) {
    const double bytes = double(placement.clip.width()) * placement.clip.height() * pixelBytes;
    if (bytes <= double(maximumBytes)) {
        return placement;
    }
    const double shrink = std::sqrt(double(maximumBytes) / bytes);
    const QSize scaled = scaledBy(placement.scaled, shrink);
    const QSize kept = scaledBy(placement.clip.size(), shrink);
    const QPoint at(std::min(int(std::lround(placement.clip.x() * shrink)), scaled.width() - kept.width()),
                    std::min(int(std::lround(placement.clip.y() * shrink)), scaled.height() - kept.height()));
    return {scaled, QRect(at, kept), shrink};
}

// The part of the picture's own pixels that the clip of a picture scaled to `scaled` shows.
QRect sourceOf(const QRect& clip, const QSize& scaled, const QSize& own) {
    const double across = double(own.width()) / scaled.width();
    const double down = double(own.height()) / scaled.height();
    const QPoint topLeft(int(std::floor(clip.left() * across)), int(std::floor(clip.top() * down)));
    const QPoint end(int(std::ceil((clip.right() + 1) * across)), int(std::ceil((clip.bottom() + 1) * down)));
    return QRect(topLeft, end - QPoint(1, 1)).intersected(QRect(QPoint(), own));
}

bool isWithinBounds(const PictureHeader& header) {
    return header.isRead() && header.decoderBytes <= kMaximumDecoderBytes &&
           header.decoderPixels <= kMaximumDecoderPixels;
}

// What Qt's decoder is given: a PNG (an icon's on its own) without the chunks that make no pixels,
// any other picture as it is.
QByteArray decoderInput(const QByteArray& bytes, const PictureHeader& header) {
    if (header.format != "png") {
        return bytes;
    }
    return pngWithPixelChunksOnly(
        header.embeddedLength > 0 ? QByteArrayView(bytes).sliced(
                                        header.embeddedOffset,
                                        std::min(header.embeddedLength, bytes.size() - header.embeddedOffset))
                                  : QByteArrayView(bytes));
}

// A decoder that scales and cuts as it reads: a band is cut from the source rows it shows, which the
// JPEG decoder reads a row at a time; everything else is cut from the scaled picture.
QImage readScaled(QImageReader& reader, const PictureHeader& header, const Placement& placement, bool band) {
    if (band && header.format == "jpeg") {
        reader.setClipRect(sourceOf(placement.clip, placement.scaled, header.size));
        reader.setScaledSize(placement.clip.size());
        return reader.read();
    }
    if (placement.scaled != header.size) {
        reader.setScaledSize(placement.scaled);
    }
    if (placement.clip.size() != placement.scaled) {
        reader.setScaledClipRect(placement.clip);
    }
    return reader.read();
}

// An SVG drawn by Qt's renderer, which draws one without a view box in the box of its whole size, as
// its header reads it, where Qt's image reader would stretch what it draws over the picture. It is read
// from `file` a part at a time: read from its bytes at once, its whole text would be held twice over.
QImage drawnSvg(QIODevice* file, const PictureHeader& header, const Placement& placement) {
    QXmlStreamReader xml(file);
    QSvgRenderer renderer;
    if (!renderer.load(&xml)) {
        return {};
    }
    if (!header.hasViewBox) {
        renderer.setViewBox(QRectF(QPointF(), QSizeF(header.size)));
    }
    QImage image(placement.clip.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(-placement.clip.topLeft(), QSizeF(placement.scaled)));
    return image;
}

// A picture read whole, then cut and shrunk in 8-bit colour where its format shrinks wrongly.
QImage readWhole(QImageReader& reader, const ImageTarget& target, qint64 maximumBytes, Placement& placement) {
    const QImage whole = reader.read();
    if (whole.isNull()) {
        return {};
    }
    placement = boundedTo(placementFor(whole.size(), target), bytesPerPixel(whole.format()), maximumBytes);
    if (placement.scaled == whole.size()) {
        return placement.clip.size() == whole.size() ? whole : whole.copy(placement.clip);
    }
    if (target.isBand()) {
        const QRect source = sourceOf(placement.clip, placement.scaled, whole.size());
        return foundation::shrunkPicture(whole.copy(source), placement.clip.size());
    }
    QImage image = foundation::shrunkPicture(whole, placement.scaled);
    return placement.clip.size() == placement.scaled ? image : image.copy(placement.clip);
}

} // namespace

QSize pictureSize(const QByteArray& bytes, bool* complete) {
    const PictureHeader header = PictureHeader::of(bytes);
    if (complete) {
        *complete = header.reading != PictureHeader::Reading::NeedsMore;
    }
    return isWithinBounds(header) ? header.size : QSize();
}

QImage decodedPicture(const QByteArray& bytes, const ImageTarget& target, qint64 maximumBytes) {
    const PictureHeader header = PictureHeader::of(bytes);
    if (!isWithinBounds(header)) {
        return {};
    }
    QBuffer buffer;
    buffer.setData(decoderInput(bytes, header));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, header.format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    Placement placement;
    if (header.decoderScales) {
        placement = boundedTo(placementFor(header.size, target), kLeastBytesPerPixel, maximumBytes);
        image = header.format == "svg" ? drawnSvg(&buffer, header, placement)
                                       : readScaled(reader, header, placement, target.isBand());
    } else {
        image = readWhole(reader, target, maximumBytes, placement);
    }
    if (!image.isNull()) {
        image.setDevicePixelRatio(target.devicePixelRatio * placement.shrink);
    }
    return image;
}

} // namespace net
