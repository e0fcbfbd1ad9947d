/*
 * Checks that an album thumbnail shows the same colours as its picture, whatever the file's colour
 * type and bit depth. QuadrantsPng builds PNG files byte by byte, since QImage does not write most
 * of these variants, and oneBitFile has QImage write 1-bit BMP and XBM files. The test writes each
 * file to a temporary folder and decodes it with QImage as the reference. It then asks
 * AlbumThumbnails for a thumbnail, waits for thumbnailReady, and compares sampled pixels in each
 * quadrant against the reference pixel they map to.
 */
#include "platform/kits/photo_picker/album_thumbnails.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kits;

namespace {

// The picture is split into quadrants at x 450 and y 300 by quadrantAt.
constexpr QSize kPicture(900, 600);
// Covering the box scales by max(160/900, 160/600) = 160/600, so 900 becomes 240 and 600 becomes
// 160, the size kThumbnail holds.
constexpr QSize kThumbnailBox(160, 160);
// The thumbnail covers the box: 160 high, 240 wide.
constexpr QSize kThumbnail(240, 160);

// The four quadrants' colours, where a picture has that many.
const QColor kQuadrantColours[] = {Qt::red, Qt::blue, Qt::green, Qt::yellow};

// The right half adds 1 and the bottom half adds 2, so 0 is top-left, 1 top-right, 2 bottom-left
// and 3 bottom-right; (500, 100) gives 1 + 0 = 1, and (100, 400) gives 0 + 2 = 2.
int quadrantAt(int x, int y) {
    return (x >= kPicture.width() / 2 ? 1 : 0) + (y >= kPicture.height() / 2 ? 2 : 0);
}

// PNG files of every colour type and bit depth, which QImage does not write: a quadrant of one
// colour (or grey, or palette index) each, the last one half transparent where alpha is stored (in
// the pixels, or in the palette beside its colours).
class QuadrantsPng {
public:
    // The enumerator values are the colour-type codes PNG stores in the IHDR byte, so file()
    // writes them as they are.
    enum ColourType { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

    // _top is the largest sample the depth can hold: 1 at depth 1, 255 at depth 8, 65535 at depth
    // 16.
    QuadrantsPng(ColourType type, int depth)
        : _type(type)
        , _depth(depth)
        , _top((1 << depth) - 1) {}

    [[nodiscard]] QByteArray file() const {
        // The PNG signature comes first, then the chunks in the order the format needs: IHDR, PLTE
        // and tRNS for palettes, IDAT, IEND.
        QByteArray png("\x89PNG\r\n\x1a\n");
        QByteArray header;
        appendBigEndian(header, quint32(kPicture.width()), 4);
        appendBigEndian(header, quint32(kPicture.height()), 4);
        header += char(_depth);
        header += char(_type);
        header += QByteArray(3, '\0'); // deflate, adaptive filters, not interlaced
        appendChunk(png, "IHDR", header);
        if (_type == Palette) {
            QByteArray palette;
            // Only as many palette entries as there are usable indices: two at depth 1, and four
            // at depths 2, 4 and 8.
            for (int index = 0; index < std::min(4, 1 << _depth); ++index) {
                const QColor& colour = kQuadrantColours[index];
                palette += char(colour.red());
                palette += char(colour.green());
                palette += char(colour.blue());
            }
            appendChunk(png, "PLTE", palette);
            // At depth 1 quadrant 3 takes index 1 (3 % 2), the same as quadrant 1, so no
            // transparency chunk is written.
            if (_depth > 1) {
                appendChunk(png, "tRNS", QByteArray("\xff\xff\xff\x80", 4));
            }
        }
        appendChunk(png, "IDAT", qCompress(rows()).mid(4)); // without Qt's length in front: a zlib stream
        appendChunk(png, "IEND", {});
        return png;
    }

private:
    [[nodiscard]] QList<int> samplesOfQuadrant(int quadrant) const {
        // Grey levels are spread over the range: 0, 255, 85, 170 at depth 8. At depth 1 both
        // thirds round down to 0. Quadrant 3's alpha is half of _top, which is 127 at depth 8.
        const int grey = QList<int>{0, _top, _top / 3, 2 * _top / 3}.at(quadrant);
        const int alpha = quadrant == 3 ? _top / 2 : _top;
        const QColor& colour = kQuadrantColours[quadrant];
        // Colour channels are scaled from 0..255 to 0.._top, so 255 becomes 65535 at depth 16.
        const QList<int> rgb{colour.red() * _top / 255, colour.green() * _top / 255,
                             colour.blue() * _top / 255};
        switch (_type) {
        case Grey:
            return {grey};
        case GreyAlpha:
            return {grey, alpha};
        case Palette:
            // Palette indices wrap at the depth: depth 1 gives 0, 1, 0, 1 for the four quadrants.
            return {quadrant % (1 << _depth)};
        case Rgb:
            return rgb;
        case Rgba:
            return rgb + QList<int>{alpha};
        }
        return {};
    }

    // Each row: filter "none", then the samples packed most significant bit first.
    [[nodiscard]] QByteArray rows() const {
        // Each sample is shifted into bits, and whole bytes are taken from the top of what is
        // pending. Older bits fall off the 32-bit word, but only the low bitCount bits are still
        // owed. A 16-bit sample gives two bytes, high byte first; at depth 2, four samples fill
        // one byte.
        QByteArray rows;
        for (int y = 0; y < kPicture.height(); ++y) {
            rows += '\0';
            quint32 bits = 0;
            int bitCount = 0;
            for (int x = 0; x < kPicture.width(); ++x) {
                for (const int sample : samplesOfQuadrant(quadrantAt(x, y))) {
                    bits = (bits << _depth) | quint32(sample);
                    bitCount += _depth;
                    while (bitCount >= 8) {
                        bitCount -= 8;
                        rows += char((bits >> bitCount) & 0xff);
                    }
                }
            }
            // A row can end mid-byte: depth-1 grey gives 900 bits, so 112 full bytes plus 4 bits.
            // Those 4 bits move to the top of a last byte with zero padding, so the next row's
            // filter byte starts on a byte boundary.
            if (bitCount > 0) {
                rows += char((bits << (8 - bitCount)) & 0xff);
            }
        }
        return rows;
    }

    // Writes the low size bytes of value, most significant first; size 4 shifts by 24, 16, 8, then
    // 0.
    static void appendBigEndian(QByteArray& bytes, quint32 value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
            bytes += char((value >> shift) & 0xff);
        }
    }
    // Computes the CRC-32 used by PNG one bit at a time, without a table. The mask 0U - (crc & 1U)
    // is all ones only when the low bit is set, so the polynomial is XORed in only then.
    static quint32 crc32(const QByteArray& bytes) {
        quint32 crc = 0xffffffffU;
        for (const char byte : bytes) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit) {
                crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
            }
        }
        return ~crc;
    }
    // The length field counts only the data, while the CRC covers the type and the data but not
    // the length.
    static void appendChunk(QByteArray& png, const char* type, const QByteArray& data) {
        const QByteArray typed = QByteArray(type, 4) + data;
        appendBigEndian(png, quint32(data.size()), 4);
        png += typed;
        appendBigEndian(png, crc32(typed), 4);
    }

    ColourType _type;
    int _depth;
    int _top;
};

// A 1-bit picture in a format QImage writes, quadrants in two colours.
QByteArray oneBitFile(const char* format) {
    // Pixel index quadrant % 2 makes the left half the first colour-table entry and the right half
    // the second. The image is saved into memory through a QBuffer, and the test writes the file
    // later.
    QImage image(kPicture, QImage::Format_Mono);
    image.setColorTable({QColor(Qt::red).rgb(), QColor(Qt::blue).rgb()});
    for (int y = 0; y < kPicture.height(); ++y) {
        for (int x = 0; x < kPicture.width(); ++x) {
            image.setPixel(x, y, quadrantAt(x, y) % 2);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

// A thumbnail shows what the whole picture shows, whatever colour type and bit depth the file
// stores: inside each quadrant, the thumbnail's colour is the picture's.
TEST(AlbumThumbnailsTest, AThumbnailMatchesItsPictureInEveryColourTypeAndDepth) {
    using Png = QuadrantsPng;
    // Each case builds its file only when the loop reaches it, and its name becomes both the file
    // name and the trace label.
    const struct {
        const char* name;
        std::function<QByteArray()> file;
    } cases[] = {
        {"grey-1.png", [] { return Png(Png::Grey, 1).file(); }},
        {"grey-2.png", [] { return Png(Png::Grey, 2).file(); }},
        {"grey-4.png", [] { return Png(Png::Grey, 4).file(); }},
        {"grey-8.png", [] { return Png(Png::Grey, 8).file(); }},
        {"grey-16.png", [] { return Png(Png::Grey, 16).file(); }},
        {"rgb-8.png", [] { return Png(Png::Rgb, 8).file(); }},
        {"rgb-16.png", [] { return Png(Png::Rgb, 16).file(); }},
        {"palette-1.png", [] { return Png(Png::Palette, 1).file(); }},
        {"palette-2.png", [] { return Png(Png::Palette, 2).file(); }},
        {"palette-4.png", [] { return Png(Png::Palette, 4).file(); }},
        {"palette-8.png", [] { return Png(Png::Palette, 8).file(); }},
        {"grey-alpha-8.png", [] { return Png(Png::GreyAlpha, 8).file(); }},
        {"grey-alpha-16.png", [] { return Png(Png::GreyAlpha, 16).file(); }},
        {"rgba-8.png", [] { return Png(Png::Rgba, 8).file(); }},
        {"rgba-16.png", [] { return Png(Png::Rgba, 16).file(); }},
        // Other 1-bit files take the same road.
        {"one-bit.bmp", [] { return oneBitFile("BMP"); }},
        {"one-bit.xbm", [] { return oneBitFile("XBM"); }},
    };
    const QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(folder.path()).filePath(QString::fromUtf8(c.name));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file());
        file.close();
        // The reference is what QImage itself decodes from the same file, so colours a format may
        // not keep, as in XBM, are compared as decoded rather than as the quadrant table gives
        // them.
        const QImage picture(path);
        ASSERT_EQ(picture.size(), kPicture);

        // A fresh AlbumThumbnails and spy for each case, so ready.first() is this file's
        // thumbnail.
        AlbumThumbnails thumbnails(kThumbnailBox);
        QSignalSpy ready(&thumbnails, &AlbumThumbnails::thumbnailReady);
        // The first request has no thumbnail yet; the answer arrives through thumbnailReady within
        // 20 s, with the image as the signal's second argument.
        ASSERT_FALSE(thumbnails.thumbnailOf(path).has_value());
        ASSERT_TRUE(ready.wait(20'000));
        const QImage thumbnail = ready.first().at(1).value<QImage>();
        ASSERT_EQ(thumbnail.size(), kThumbnail);
        QStringList wrong;
        for (int quadrant = 0; quadrant < 4; ++quadrant) {
            // From each quadrant's corner in the thumbnail, steps of one to three eighths move
            // along the diagonal, staying away from quadrant edges where scaling blends colours.
            // Quadrant 3's corner (120, 80) at step 3 gives (210, 140), which is compared with
            // picture pixel (787, 525).
            const QPoint corner((quadrant % 2) * kThumbnail.width() / 2,
                                (quadrant / 2) * kThumbnail.height() / 2);
            for (int step = 1; step < 4; ++step) {
                const QPoint at =
                    corner + QPoint(step * kThumbnail.width() / 8, step * kThumbnail.height() / 8);
                const QColor shown = thumbnail.pixelColor(at);
                const QColor expected = picture.pixelColor(at.x() * kPicture.width() / kThumbnail.width(),
                                                           at.y() * kPicture.height() / kThumbnail.height());
                // A difference of up to 4 per channel, alpha included, allows for rounding in
                // scaling and in reducing 16-bit samples.
                const auto near = [](int a, int b) { return std::abs(a - b) <= 4; };
                if (!near(shown.red(), expected.red()) || !near(shown.green(), expected.green()) ||
                    !near(shown.blue(), expected.blue()) || !near(shown.alpha(), expected.alpha())) {
                    wrong += QStringLiteral("(%1,%2) %3 for %4")
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(shown.name(QColor::HexArgb), expected.name(QColor::HexArgb));
                }
            }
        }
        // All mismatches are reported together as position, shown colour and expected colour in
        // ARGB hex.
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
    }
}
