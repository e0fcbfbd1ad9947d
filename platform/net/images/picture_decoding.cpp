#include "platform/net/images/picture_decoding.h"

#include "platform/foundation/picture_shrinking.h"

#include <QBuffer>
#include <QImageReader>
#include <QRect>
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

Placement placementFor(const QSize& own, const ImageTarget& target) {
    const QSize& box = target.pixels;
    if (box.isEmpty() || target.mode == Qt::IgnoreAspectRatio) {
        const QSize scaled = box.isEmpty() ? own : own.boundedTo(box);
        return {scaled, QRect(QPoint(), scaled)};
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
    return {scaled, centred(scaled, scaledBy(placement.clip.size(), shrink)), shrink};
}

} // namespace

QSize pictureSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

QImage decodedPicture(const QByteArray& bytes, const ImageTarget& target, qint64 maximumBytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    QImage image;
    Placement placement;
    // The decoder scales and cuts as it reads, holding no more than what it keeps. A picture that does
    // not tell its size, or whose format Qt shrinks wrongly, is read whole and shrunk in 8-bit colour.
    if (own.isValid() && foundation::shrinksRightInItsFormat(reader.imageFormat())) {
        placement = boundedTo(placementFor(own, target), bytesPerPixel(reader.imageFormat()), maximumBytes);
        if (placement.scaled != own) {
            reader.setScaledSize(placement.scaled);
        }
        if (placement.clip.size() != placement.scaled) {
            reader.setScaledClipRect(placement.clip);
        }
        image = reader.read();
    } else {
        const QImage whole = reader.read();
        if (whole.isNull()) {
            return {};
        }
        placement =
            boundedTo(placementFor(whole.size(), target), bytesPerPixel(whole.format()), maximumBytes);
        image = placement.scaled == whole.size() ? whole : foundation::shrunkPicture(whole, placement.scaled);
        if (placement.clip.size() != placement.scaled) {
            image = image.copy(placement.clip);
        }
    }
    if (!image.isNull()) {
        image.setDevicePixelRatio(target.devicePixelRatio * placement.shrink);
    }
    return image;
}

} // namespace net
