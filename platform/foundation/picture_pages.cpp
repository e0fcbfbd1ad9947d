/*
 * Gives image pixels an anonymous private mapping of their own once they reach kOwnPagesBytes, and
 * leaves smaller pictures on the ordinary heap. The mapping starts with a 64-byte header holding
 * its total length, which the QImage cleanup function reads back to unmap it. copiedToOwnPages
 * builds on pictureInOwnPages by copying scanlines into such a picture and carrying over its
 * colour table, pixel ratio and resolution.
 */
#include "platform/foundation/picture_pages.h"

#include <cstring>
#include <limits>
#include <sys/mman.h>

namespace foundation {

namespace {

// The mapping's length lies at its start, before the pixels, which stay aligned for any format.
constexpr qsizetype kLengthBytes = 64;

// QImage calls this with the mapping as its cleanup argument once the pixel data is released.
void unmap(void* mapping) {
    ::munmap(mapping, *static_cast<const size_t*>(mapping));
}

} // namespace

QImage pictureInOwnPages(const QSize& size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid) {
        return {};
    }
    // Lines are padded to whole 32-bit words: a 100-pixel line at 24 bits gives (2400 + 31) / 32 *
    // 4 = 300 bytes.
    const qint64 bytesPerLine =
        (qint64(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const qint64 pixelBytes = bytesPerLine * size.height();
    if (pixelBytes < kOwnPagesBytes) {
        return QImage(size, format);
    }
    // A line or a picture this large gives a null picture instead of a mapping.
    if (bytesPerLine > std::numeric_limits<int>::max() ||
        pixelBytes > std::numeric_limits<qsizetype>::max() / 2) {
        return {};
    }
    const size_t length = size_t(kLengthBytes + pixelBytes);
    void* mapping = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        return {};
    }
    *static_cast<size_t*>(mapping) = length;
    QImage picture(static_cast<uchar*>(mapping) + kLengthBytes, size.width(), size.height(),
                   qsizetype(bytesPerLine), format, unmap, mapping);
    // A null picture does not hold the mapping, so it is unmapped here.
    if (picture.isNull()) {
        unmap(mapping);
    }
    return picture;
}

QImage copiedToOwnPages(const QImage& picture, const QRect& rect) {
    const QRect part = rect.isNull() ? picture.rect() : rect.intersected(picture.rect());
    const int depth = picture.depth();
    // A whole picture under the threshold is returned as it is, sharing its pixels.
    if (part == picture.rect() && picture.sizeInBytes() < kOwnPagesBytes) {
        return picture;
    }
    // Below 8 bits a pixel does not start on a byte boundary, so such pictures and empty parts go
    // through QImage::copy.
    if (part.isEmpty() || depth < 8) {
        return picture.copy(part);
    }
    QImage copy = pictureInOwnPages(part.size(), picture.format());
    if (copy.isNull()) {
        return copy;
    }
    // With 32-bit pixels, a part 10 pixels wide starting at left 4 copies 40 bytes from 16 bytes
    // into each line.
    const qsizetype lineBytes = qsizetype(part.width()) * depth / 8;
    const qsizetype leftBytes = qsizetype(part.left()) * depth / 8;
    for (int y = 0; y < part.height(); ++y) {
        std::memcpy(copy.scanLine(y), picture.constScanLine(part.top() + y) + leftBytes, size_t(lineBytes));
    }
    copy.setColorTable(picture.colorTable());
    copy.setDevicePixelRatio(picture.devicePixelRatio());
    copy.setDotsPerMeterX(picture.dotsPerMeterX());
    copy.setDotsPerMeterY(picture.dotsPerMeterY());
    return copy;
}

} // namespace foundation
