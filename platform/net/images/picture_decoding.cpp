#include "platform/net/images/picture_decoding.h"

#include "platform/foundation/picture_pages.h"
#include "platform/foundation/picture_shrinking.h"
#include "platform/net/images/picture_header.h"

#include <QIODevice>
#include <QImageReader>
#include <QPainter>
#include <QRect>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>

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

// Parts of bytes read one after another as one file, without a copy of them.
class JoinedBytes : public QIODevice {
public:
    explicit JoinedBytes(QList<QByteArrayView> parts)
        : _parts(std::move(parts)) {
        qint64 end = 0;
        for (const QByteArrayView part : std::as_const(_parts)) {
            end += part.size();
            _ends.append(end);
        }
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    [[nodiscard]] qint64 size() const override { return _ends.isEmpty() ? 0 : _ends.last(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        qint64 at = pos();
        qint64 read = 0;
        for (auto end = std::upper_bound(_ends.cbegin(), _ends.cend(), at);
             end != _ends.cend() && read < maxSize; ++end) {
            const QByteArrayView part = _parts.at(end - _ends.cbegin());
            const qint64 count = std::min(maxSize - read, *end - at);
            std::memcpy(data + read, part.data() + (at - (*end - part.size())), size_t(count));
            read += count;
            at += count;
        }
        return read;
    }
    qint64 writeData(const char* /*data*/, qint64 /*maxSize*/) override { return -1; }

private:
    QList<QByteArrayView> _parts;
    QList<qint64> _ends; // where each part ends in the file
};

// What Qt's decoder reads: a PNG (an icon's on its own) without the chunks that make no pixels, any other
// picture as it is.
QList<QByteArrayView> decoderInput(const QByteArray& bytes, const PictureHeader& header) {
    if (header.format != "png") {
        return {bytes};
    }
    return pngPixelChunks(header.embeddedLength > 0
                              ? QByteArrayView(bytes).sliced(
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
        return foundation::copiedToOwnPages(reader.read());
    }
    if (placement.scaled != header.size) {
        reader.setScaledSize(placement.scaled);
    }
    if (placement.clip.size() != placement.scaled) {
        reader.setScaledClipRect(placement.clip);
    }
    return foundation::copiedToOwnPages(reader.read());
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
    QImage image = foundation::pictureInOwnPages(placement.clip.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return image;
    }
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(-placement.clip.topLeft(), QSizeF(placement.scaled)));
    return image;
}

// The rows of `part` of `picture` without a copy where it spans the picture's width, else a copy.
QImage partOf(const QImage& picture, const QRect& part) {
    if (part.left() != 0 || part.width() != picture.width()) {
        return foundation::copiedToOwnPages(picture, part);
    }
    QImage rows(picture.constScanLine(part.top()), part.width(), part.height(), picture.bytesPerLine(),
                picture.format());
    rows.setColorTable(picture.colorTable());
    return rows;
}

// A picture read whole, then cut and shrunk in 8-bit colour where its format shrinks wrongly. It is read
// into pages of its own: it is the largest block decoding takes.
QImage readWhole(QImageReader& reader, const PictureHeader& header, const ImageTarget& target,
                 qint64 maximumBytes, Placement& placement) {
    QImage whole = foundation::pictureInOwnPages(header.size, reader.imageFormat());
    if (!reader.read(&whole)) {
        return {};
    }
    placement = boundedTo(placementFor(whole.size(), target), bytesPerPixel(whole.format()), maximumBytes);
    if (placement.scaled == whole.size()) {
        return placement.clip.size() == whole.size() ? whole
                                                     : foundation::copiedToOwnPages(whole, placement.clip);
    }
    if (target.isBand()) {
        return foundation::shrunkPicture(
            partOf(whole, sourceOf(placement.clip, placement.scaled, whole.size())), placement.clip.size());
    }
    const QImage image = foundation::shrunkPicture(whole, placement.scaled);
    return placement.clip.size() == placement.scaled ? image
                                                     : foundation::copiedToOwnPages(image, placement.clip);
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
    JoinedBytes file(decoderInput(bytes, header));
    QImageReader reader(&file, header.format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    Placement placement;
    if (header.decoderScales) {
        placement = boundedTo(placementFor(header.size, target), kLeastBytesPerPixel, maximumBytes);
        image = header.format == "svg" ? drawnSvg(&file, header, placement)
                                       : readScaled(reader, header, placement, target.isBand());
    } else {
        image = readWhole(reader, header, target, maximumBytes, placement);
    }
    if (!image.isNull()) {
        image.setDevicePixelRatio(target.devicePixelRatio * placement.shrink);
    }
    return image;
}

} // namespace net
