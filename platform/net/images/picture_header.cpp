#include "platform/net/images/picture_header.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace net {

namespace {

using Reading = PictureHeader::Reading;

constexpr QByteArrayView kPngSignature("\x89PNG\r\n\x1a\n", 8);
constexpr qsizetype kPngChunkHeader = 8;
constexpr qsizetype kPngChunkTrailer = 4;
// Bytes of decoder state a row of pixels takes, beyond the pixels held: generous for every format.
constexpr qint64 kRowBytesPerPixel = 64;
// Bytes a pixel takes once converted to 32-bit colour, as a picture Qt cannot shrink in its own format is.
constexpr qint64 kColourBytes = 4;

quint32 bigEndian32(QByteArrayView bytes, qsizetype at) {
    return (quint32(quint8(bytes[at])) << 24) | (quint32(quint8(bytes[at + 1])) << 16) |
           (quint32(quint8(bytes[at + 2])) << 8) | quint32(quint8(bytes[at + 3]));
}

quint16 bigEndian16(QByteArrayView bytes, qsizetype at) {
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

quint16 littleEndian16(QByteArrayView bytes, qsizetype at) {
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

quint32 littleEndian32(QByteArrayView bytes, qsizetype at) {
    return quint32(littleEndian16(bytes, at)) | (quint32(littleEndian16(bytes, at + 2)) << 16);
}

PictureHeader needsMore() {
    return {.reading = Reading::NeedsMore};
}

PictureHeader noPicture() {
    return {};
}

// A header read: `size` in pixels, the decoder holding `bytesPerPixel` for each of `heldPixels` and
// passing through `passedPixels`.
PictureHeader read(const char* format, QSize size, double heldPixels, double bytesPerPixel,
                   double passedPixels, bool decoderScales = false) {
    if (size.isEmpty()) {
        return noPicture();
    }
    const double rowBytes = double(size.width()) * kRowBytesPerPixel;
    const double bytes = heldPixels * bytesPerPixel + rowBytes;
    constexpr double kMost = double(std::numeric_limits<qint64>::max() / 2);
    return {.reading = Reading::Read,
            .format = format,
            .size = size,
            .decoderBytes = qint64(std::min(bytes, kMost)),
            .decoderPixels = qint64(std::min(passedPixels, kMost)),
            .decoderScales = decoderScales};
}

bool fitsInt(quint64 value) {
    return value > 0 && value <= quint64(std::numeric_limits<int>::max());
}

// Qt reads a PNG whole, into 8-bit grey or palette pixels (converted to colour to be shrunk), 32-bit
// colour, or 64-bit colour for 16-bit channels (converted to 32-bit colour to be shrunk).
PictureHeader pngHeader(QByteArrayView bytes) {
    constexpr qsizetype kHeaderEnd = 8 + kPngChunkHeader + 13;
    if (bytes.size() < kHeaderEnd) {
        return needsMore();
    }
    if (bigEndian32(bytes, 8) != 13 || bytes.sliced(12, 4) != QByteArrayView("IHDR")) {
        return noPicture();
    }
    const quint32 width = bigEndian32(bytes, 16);
    const quint32 height = bigEndian32(bytes, 20);
    const int depth = quint8(bytes[24]);
    const int colourType = quint8(bytes[25]);
    if (!fitsInt(width) || !fitsInt(height)) {
        return noPicture();
    }
    double bytesPerPixel = kColourBytes;
    if (depth == 16) {
        bytesPerPixel = 8 + kColourBytes;
    } else if (colourType == 0 || colourType == 3) {
        bytesPerPixel = 1 + kColourBytes;
    }
    const double pixels = double(width) * height;
    return read("png", QSize(int(width), int(height)), pixels, bytesPerPixel, pixels);
}

bool isStartOfFrame(int marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isProgressive(int marker) {
    return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

struct JpegFrame {
    int marker = 0;
    int width = 0;
    int height = 0;
    int components = 0;
    // The coefficients of the whole picture, which libjpeg buffers for a progressive picture and for
    // one whose first scan does not hold every component.
    double coefficientBytes = 0;
};

std::optional<JpegFrame> jpegFrame(int marker, QByteArrayView segment) {
    if (segment.size() < 6) {
        return std::nullopt;
    }
    JpegFrame frame{.marker = marker,
                    .width = bigEndian16(segment, 3),
                    .height = bigEndian16(segment, 1),
                    .components = quint8(segment[5])};
    if (frame.width == 0 || frame.height == 0 || frame.components == 0 ||
        segment.size() < 6 + 3 * frame.components) {
        return std::nullopt;
    }
    int mostAcross = 1;
    int mostDown = 1;
    for (int c = 0; c < frame.components; ++c) {
        const int sampling = quint8(segment[6 + 3 * c + 1]);
        mostAcross = std::max(mostAcross, sampling >> 4);
        mostDown = std::max(mostDown, sampling & 0xF);
    }
    constexpr double kBlockBytes = 64 * 2;
    for (int c = 0; c < frame.components; ++c) {
        const int sampling = quint8(segment[6 + 3 * c + 1]);
        const int across = std::max(1, sampling >> 4);
        const int down = std::max(1, sampling & 0xF);
        const double blocksAcross =
            std::ceil(std::ceil(double(frame.width) * across / mostAcross) / 8) + across;
        const double blocksDown = std::ceil(std::ceil(double(frame.height) * down / mostDown) / 8) + down;
        frame.coefficientBytes += blocksAcross * blocksDown * kBlockBytes;
    }
    return frame;
}

// Qt decodes a JPEG a row at a time, scaling and cutting as it reads, unless libjpeg buffers the
// whole picture's coefficients first.
PictureHeader jpegHeader(QByteArrayView bytes) {
    std::optional<JpegFrame> frame;
    qsizetype at = 2;
    while (true) {
        if (at + 2 > bytes.size()) {
            return needsMore();
        }
        if (quint8(bytes[at]) != 0xFF) {
            return noPicture();
        }
        const int marker = quint8(bytes[at + 1]);
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) {
            return noPicture();
        }
        if (at + 4 > bytes.size()) {
            return needsMore();
        }
        const int length = bigEndian16(bytes, at + 2);
        if (length < 2) {
            return noPicture();
        }
        if (at + 2 + length > bytes.size()) {
            return needsMore();
        }
        const QByteArrayView segment = bytes.sliced(at + 4, length - 2);
        if (isStartOfFrame(marker)) {
            frame = jpegFrame(marker, segment);
            if (!frame) {
                return noPicture();
            }
        } else if (marker == 0xDA) {
            if (!frame || segment.isEmpty()) {
                return noPicture();
            }
            const bool buffered = isProgressive(frame->marker) || quint8(segment[0]) < frame->components;
            const double pixels = double(frame->width) * frame->height;
            return read("jpeg", QSize(frame->width, frame->height), 1, buffered ? frame->coefficientBytes : 0,
                        pixels, true);
        }
        at += 2 + length;
    }
}

// Qt reads a GIF's first frame onto a canvas of the screen's size, with a second one to go back to.
PictureHeader gifHeader(QByteArrayView bytes) {
    constexpr qsizetype kScreenEnd = 13;
    if (bytes.size() < kScreenEnd) {
        return needsMore();
    }
    const int screenWidth = littleEndian16(bytes, 6);
    const int screenHeight = littleEndian16(bytes, 8);
    const int flags = quint8(bytes[10]);
    qsizetype at = kScreenEnd + ((flags & 0x80) != 0 ? 3 << ((flags & 7) + 1) : 0);
    while (true) {
        if (at >= bytes.size()) {
            return needsMore();
        }
        const int block = quint8(bytes[at]);
        if (block == 0x21) {
            at += 2;
            // Sub-blocks, each led by its length, up to an empty one.
            while (true) {
                if (at >= bytes.size()) {
                    return needsMore();
                }
                const int length = quint8(bytes[at]);
                at += 1 + length;
                if (length == 0) {
                    break;
                }
            }
        } else if (block == 0x2C) {
            if (at + 10 > bytes.size()) {
                return needsMore();
            }
            const int right = littleEndian16(bytes, at + 1) + littleEndian16(bytes, at + 5);
            const int bottom = littleEndian16(bytes, at + 3) + littleEndian16(bytes, at + 7);
            const QSize screen =
                screenWidth > 0 && screenHeight > 0 ? QSize(screenWidth, screenHeight) : QSize(right, bottom);
            const double canvas = std::max(double(screen.width()) * screen.height(), double(right) * bottom);
            return read("gif", screen, 2 * canvas, kColourBytes, canvas);
        } else {
            return noPicture();
        }
    }
}

// Qt reads a bitmap whole: palette pixels are converted to colour to be shrunk.
PictureHeader dibHeader(const char* format, QByteArrayView bytes, qsizetype at, bool holdsMask) {
    if (at + 16 > bytes.size()) {
        return needsMore();
    }
    const quint32 headerSize = littleEndian32(bytes, at);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    if (headerSize == 12) {
        width = littleEndian16(bytes, at + 4);
        height = littleEndian16(bytes, at + 6);
        bitsPerPixel = littleEndian16(bytes, at + 10);
    } else if (headerSize >= 40) {
        width = qint32(littleEndian32(bytes, at + 4));
        height = std::abs(qint64(qint32(littleEndian32(bytes, at + 8))));
        bitsPerPixel = littleEndian16(bytes, at + 14);
    } else {
        return noPicture();
    }
    if (holdsMask) {
        height /= 2;
    }
    if (!fitsInt(quint64(std::max<qint64>(0, width))) || !fitsInt(quint64(std::max<qint64>(0, height)))) {
        return noPicture();
    }
    const double pixels = double(width) * double(height);
    const double bytesPerPixel = bitsPerPixel <= 8 ? 1 + kColourBytes : kColourBytes;
    // An icon's mask is read beside its colours.
    return read(format, QSize(int(width), int(height)), holdsMask ? 2 * pixels : pixels, bytesPerPixel,
                pixels);
}

PictureHeader bmpHeader(QByteArrayView bytes) {
    return dibHeader("bmp", bytes, 14, false);
}

// Qt reads an icon's first picture: a bitmap with its mask, or a PNG, which is decoded as one.
PictureHeader icoHeader(QByteArrayView bytes) {
    constexpr qsizetype kFirstEntryEnd = 6 + 16;
    if (bytes.size() < kFirstEntryEnd) {
        return needsMore();
    }
    const quint32 length = littleEndian32(bytes, 6 + 8);
    const quint32 offset = littleEndian32(bytes, 6 + 12);
    if (offset < kFirstEntryEnd || length == 0) {
        return noPicture();
    }
    if (qsizetype(offset) + qsizetype(kPngSignature.size()) > bytes.size()) {
        return needsMore();
    }
    if (bytes.sliced(offset).startsWith(kPngSignature)) {
        PictureHeader png = pngHeader(bytes.sliced(offset));
        png.embeddedOffset = offset;
        png.embeddedLength = length;
        return png;
    }
    return dibHeader("ico", bytes, offset, true);
}

// A length of an SVG's root element in pixels, where it is given in a unit Qt reads; a length in
// percent is that share of `whole`, and none without it.
std::optional<double> svgLength(const QStringView text, std::optional<double> whole = std::nullopt) {
    static const QStringList kUnits = {QStringLiteral("px"), QStringLiteral("pt"), QStringLiteral("pc"),
                                       QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("in")};
    static const double kPixelsPerUnit[] = {1, 1.25, 15, 3.543307, 35.43307, 90};
    QStringView number = text.trimmed();
    double scale = 1;
    if (number.endsWith(u'%')) {
        if (!whole) {
            return std::nullopt;
        }
        number.chop(1);
        scale = *whole / 100;
    } else {
        for (int unit = 0; unit < kUnits.size(); ++unit) {
            if (number.endsWith(kUnits[unit])) {
                number.chop(2);
                scale = kPixelsPerUnit[unit];
                break;
            }
        }
    }
    bool ok = false;
    const double value = number.toDouble(&ok) * scale;
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// An element named image, with or without a namespace.
bool drawsPictures(QByteArrayView bytes) {
    for (qsizetype at = bytes.indexOf(QByteArrayView("image")); at > 0;
         at = bytes.indexOf(QByteArrayView("image"), at + 1)) {
        if (bytes[at - 1] == '<' || bytes[at - 1] == ':') {
            return true;
        }
    }
    return false;
}

// An SVG is drawn at the size it is asked for: its own is its width and height, or, without them, the
// size of its view box, as Qt gives it. Without a view box, a side it does not give (or gives in a unit
// Qt does not read) is kDefaultSvgSide pixels long, and a side in percent that share of it; it is then
// drawn in pixels from its top left corner, as a browser draws it, not stretched over what it draws. An
// SVG that draws pictures of its own is none the app reads: Qt would decode them whole, and read them
// from local files.
PictureHeader svgHeader(QByteArrayView bytes) {
    // Read a part at a time, the bytes neither copied nor turned into text at once.
    QByteArray unowned = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer file(&unowned);
    file.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() != QLatin1String("svg")) {
            return noPicture();
        }
        const QXmlStreamAttributes attributes = xml.attributes();
        QList<double> box;
        for (const QStringView part :
             QStringView(attributes.value(QLatin1String("viewBox")))
                 .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            box.append(svgLength(part).value_or(-1));
        }
        const bool hasViewBox = box.size() == 4 && box[2] > 0 && box[3] > 0;
        const QStringView givenWidth = attributes.value(QLatin1String("width"));
        const QStringView givenHeight = attributes.value(QLatin1String("height"));
        double width = svgLength(givenWidth).value_or(-1);
        double height = svgLength(givenHeight).value_or(-1);
        if (!(width > 0 && height > 0)) {
            width = hasViewBox ? box[2] : svgLength(givenWidth, kDefaultSvgSide).value_or(kDefaultSvgSide);
            height = hasViewBox ? box[3] : svgLength(givenHeight, kDefaultSvgSide).value_or(kDefaultSvgSide);
        }
        constexpr double kLargest = 1 << 20;
        if (!(width >= 1 && height >= 1 && width <= kLargest && height <= kLargest)) {
            return noPicture();
        }
        if (drawsPictures(bytes)) {
            return noPicture();
        }
        PictureHeader header = read("svg", QSize(qRound(width), qRound(height)), 0, 0, 0, true);
        header.hasViewBox = hasViewBox;
        return header;
    }
    return xml.error() == QXmlStreamReader::PrematureEndOfDocumentError ? needsMore() : noPicture();
}

bool looksLikeXml(QByteArrayView bytes) {
    qsizetype at = bytes.startsWith(QByteArrayView("\xEF\xBB\xBF")) ? 3 : 0;
    while (at < bytes.size() && QChar::isSpace(uchar(bytes[at]))) {
        ++at;
    }
    return at < bytes.size() && bytes[at] == '<';
}

} // namespace

PictureHeader PictureHeader::of(QByteArrayView bytes) {
    if (bytes.size() < 8) {
        return startsAsPicture(bytes) || bytes.size() < 2 ? needsMore() : noPicture();
    }
    if (bytes.startsWith(kPngSignature)) {
        return pngHeader(bytes);
    }
    if (bytes.startsWith(QByteArrayView("\xFF\xD8"))) {
        return jpegHeader(bytes);
    }
    if (bytes.startsWith(QByteArrayView("GIF87a")) || bytes.startsWith(QByteArrayView("GIF89a"))) {
        return gifHeader(bytes);
    }
    if (bytes.startsWith(QByteArrayView("BM"))) {
        return bmpHeader(bytes);
    }
    if (bytes.startsWith(QByteArrayView("\0\0\1\0", 4)) || bytes.startsWith(QByteArrayView("\0\0\2\0", 4))) {
        return icoHeader(bytes);
    }
    if (looksLikeXml(bytes)) {
        return svgHeader(bytes);
    }
    return noPicture();
}

bool PictureHeader::startsAsPicture(QByteArrayView bytes) {
    for (const QByteArrayView signature :
         {kPngSignature, QByteArrayView("\xFF\xD8"), QByteArrayView("GIF8"), QByteArrayView("BM"),
          QByteArrayView("\0\0\1\0", 4), QByteArrayView("\0\0\2\0", 4)}) {
        if (bytes.startsWith(signature) || (bytes.size() < signature.size() && signature.startsWith(bytes))) {
            return true;
        }
    }
    // An SVG names its element early; a page of HTML is no picture.
    constexpr qsizetype kSvgStart = 4096;
    return looksLikeXml(bytes) &&
           bytes.first(std::min(bytes.size(), kSvgStart)).indexOf(QByteArrayView("<svg")) >= 0;
}

QList<QByteArrayView> pngPixelChunks(QByteArrayView bytes) {
    if (!bytes.startsWith(kPngSignature)) {
        return {};
    }
    QList<QByteArrayView> kept{bytes.first(kPngSignature.size())};
    // Chunks that follow one another are one piece.
    const auto keep = [&kept](QByteArrayView piece) {
        QByteArrayView& last = kept.last();
        if (last.data() + last.size() == piece.data()) {
            last = QByteArrayView(last.data(), last.size() + piece.size());
        } else {
            kept.append(piece);
        }
    };
    qsizetype at = kPngSignature.size();
    while (at < bytes.size()) {
        if (at + kPngChunkHeader > bytes.size()) {
            keep(bytes.sliced(at));
            break;
        }
        const qint64 length = bigEndian32(bytes, at);
        const QByteArrayView type = bytes.sliced(at + 4, 4);
        const qint64 end = at + kPngChunkHeader + length + kPngChunkTrailer;
        const bool pixels = type == QByteArrayView("IHDR") || type == QByteArrayView("PLTE") ||
                            type == QByteArrayView("tRNS") || type == QByteArrayView("IDAT") ||
                            type == QByteArrayView("IEND");
        if (end > bytes.size()) {
            // Cut short: the decoder reads what there is.
            if (pixels) {
                keep(bytes.sliced(at));
            }
            break;
        }
        if (pixels) {
            keep(bytes.sliced(at, end - at));
        }
        if (type == QByteArrayView("IEND")) {
            break;
        }
        at = qsizetype(end);
    }
    return kept;
}

} // namespace net
