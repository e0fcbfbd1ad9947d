#pragma once

// Picture files for tests, made in memory: ordinary ones in every format the app reads, and hostile
// ones whose few bytes claim a size or chunks that would take a decoder gigabytes.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QtEndian>
#include <zlib.h>

namespace picturefiles {

inline quint32 crc32Of(const QByteArray& bytes) {
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
}

inline QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray littleEndian32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

inline QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    return bigEndian32(quint32(data.size())) + type + data + bigEndian32(crc32Of(type + data));
}

// A zlib stream of `bytes`.
inline QByteArray zlibOf(const QByteArray& bytes) {
    return qCompress(bytes, 9).mid(4);
}

inline QByteArray written(const QImage& image, const QByteArray& format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

inline QImage filled(const QSize& size, QImage::Format format, const QColor& colour) {
    QImage image(size, format);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({colour.rgba(), qRgba(0, 0, 0, 0)});
        image.fill(0);
    } else {
        image.fill(colour);
    }
    return image;
}

// A PNG of a few dozen bytes whose header claims `size`, with `depth` bits per channel of
// `colourType`, interlaced or not.
inline QByteArray pngClaiming(const QSize& size, int depth = 8, int colourType = 6, bool interlaced = false) {
    QByteArray header = bigEndian32(quint32(size.width())) + bigEndian32(quint32(size.height()));
    header += char(depth);
    header += char(colourType);
    header += QByteArray(2, '\0');
    header += char(interlaced ? 1 : 0);
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += pngChunk("IHDR", header);
    if (colourType == 3) {
        png += pngChunk("PLTE", QByteArray(3, '\x40'));
    }
    png += pngChunk("IDAT", zlibOf(QByteArray(64, '\0')));
    png += pngChunk("IEND", {});
    return png;
}

// A PNG of 8 x 8 pixels led by `count` compressed text chunks that each inflate to `textBytes`.
inline QByteArray pngWithTextChunks(int count, qsizetype textBytes) {
    const QByteArray png = written(filled({8, 8}, QImage::Format_RGB32, Qt::red), "png");
    const QByteArray text =
        pngChunk("zTXt", QByteArray("Comment", 8) + '\0' + zlibOf(QByteArray(textBytes, 'a')));
    constexpr qsizetype kAfterHeader = 8 + 8 + 13 + 4;
    QByteArray bytes = png.left(kAfterHeader);
    for (int i = 0; i < count; ++i) {
        bytes += text;
    }
    return bytes + png.mid(kAfterHeader);
}

// A JPEG of a few hundred bytes whose frame claims `size`.
inline QByteArray jpegClaiming(const QSize& size, bool progressive) {
    QByteArray jpeg = written(filled({16, 16}, QImage::Format_RGB32, Qt::gray), "jpeg", progressive);
    const qsizetype frame = jpeg.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    qToBigEndian(quint16(size.height()), jpeg.data() + frame + 5);
    qToBigEndian(quint16(size.width()), jpeg.data() + frame + 7);
    return jpeg;
}

// A GIF of one black pixel on a screen of `screen`, followed by `frames` - 1 frames more.
inline QByteArray gifOf(const QSize& screen, int frames = 1) {
    QByteArray gif("GIF89a");
    gif += littleEndian16(quint16(screen.width())) + littleEndian16(quint16(screen.height()));
    gif += QByteArray("\x80\x00\x00\x00\x00\x00\xff\xff\xff", 9);
    const QByteArray frame("\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    for (int i = 0; i < frames; ++i) {
        gif += frame;
    }
    return gif + ';';
}

// A bitmap's header claiming `size` at 24 bits a pixel, with few pixels after it.
inline QByteArray dibClaiming(const QSize& size) {
    return littleEndian32(40) + littleEndian32(quint32(size.width())) +
           littleEndian32(quint32(size.height())) + littleEndian16(1) + littleEndian16(24) +
           QByteArray(24, '\0') + QByteArray(64, '\x7f');
}

inline QByteArray bmpClaiming(const QSize& size) {
    const QByteArray dib = dibClaiming(size);
    return "BM" + littleEndian32(quint32(14 + dib.size())) + littleEndian32(0) + littleEndian32(14 + 40) +
           dib;
}

// An icon whose one entry is `entry` (a bitmap with its mask, or a PNG).
inline QByteArray icoOf(const QByteArray& entry) {
    return littleEndian16(0) + littleEndian16(1) + littleEndian16(1) + QByteArray("\x10\x10\x00\x00", 4) +
           littleEndian16(1) + littleEndian16(32) + littleEndian32(quint32(entry.size())) +
           littleEndian32(22) + entry;
}

} // namespace picturefiles
