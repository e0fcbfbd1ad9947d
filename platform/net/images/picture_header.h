#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSize>

namespace net {

// The side in pixels of an SVG that gives neither its size nor a view box to take it from.
inline constexpr int kDefaultSvgSide = 100;

// What a picture's first bytes claim, read without decoding anything and without inflating any of its
// chunks: its format, its size, and the memory Qt's decoder takes on its way to the decoded picture.
// Only the formats the app reads are known: JPEG, PNG, GIF, BMP, ICO and SVG.
struct PictureHeader {
    enum class Reading {
        Read,      // the header is whole
        NeedsMore, // the bytes end before the header does
        NoPicture, // no picture of a known format, or one whose header lies
    };

    Reading reading = Reading::NoPicture;
    // Qt's name of the format ("jpeg", "png", "gif", "bmp", "ico", "svg").
    QByteArray format;
    QSize size;
    // Bytes the decoder holds at once for the claimed size, the decoded picture at its own size
    // included where the decoder cannot shrink as it reads.
    qint64 decoderBytes = 0;
    // Pixels the decoder passes through: its time.
    qint64 decoderPixels = 0;
    // Qt's decoder scales and cuts as it reads (JPEG, SVG).
    bool decoderScales = false;
    // For an icon whose first picture is a PNG: where that PNG lies in the bytes.
    qsizetype embeddedOffset = 0;
    qsizetype embeddedLength = 0;
    // For an SVG: its drawing has a view box of its own; without one it is drawn in pixels from its top
    // left corner over its whole size.
    bool hasViewBox = false;

    [[nodiscard]] bool isRead() const { return reading == Reading::Read; }

    // The header of the picture `bytes` starts with; `bytes` may be the first part of the file only.
    [[nodiscard]] static PictureHeader of(QByteArrayView bytes);
    // Whether `bytes` start as a picture of a known format does: its signature alone.
    [[nodiscard]] static bool startsAsPicture(QByteArrayView bytes);
};

// The parts of a PNG's bytes that hold only the chunks that make its pixels (signature, header, palette,
// transparency, data, end), in their order: text, colour profiles and the like would be read, and
// inflated, by the decoder before any pixel. None when the bytes are no PNG.
[[nodiscard]] QList<QByteArrayView> pngPixelChunks(QByteArrayView bytes);

} // namespace net
