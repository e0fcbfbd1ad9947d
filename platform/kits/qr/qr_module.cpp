/*
 * Supplies the QR module's table: a decoder that finds the text of a QR code in an image, and an
 * encoder that draws text as a square greyscale QR image. Both are stateless functions over zxing,
 * and they are registered as the module's table at the end of the file.
 */
#include "platform/kits/qr/qr_module.h"
#include "platform/kits/core/module.h"

#include <BitMatrix.h>
#include <MultiFormatWriter.h>
#include <stdexcept>

// zxing 1.4 answers text as UTF-8 only with this set.
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

namespace kits {

namespace {

// zxing's QR writer maps levels 1-2 to L, 3-4 to M, 5-6 to Q, 7-8 to H.
constexpr int kEccLevelL = 1;
constexpr int kQuietZoneModules = 4;

// A null image, or one with no readable QR code, gives nullopt.
std::optional<QString> textOfImage(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    // Greyscale conversion gives one byte per pixel, which zxing reads as luminance; the row
    // stride is passed on because Qt pads its scan lines.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    // Only QR codes are searched for; try-harder trades speed for a more thorough search.
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        return std::nullopt;
    }
    return QString::fromStdString(result.text());
}

QImage imageOfString(const QString& text, int size) {
    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .setEccLevel(kEccLevelL)
                     .setMargin(kQuietZoneModules)
                     .encode(text.toStdWString(), size, size);
    } catch (const std::exception&) {
        // Any zxing exception yields a null QImage instead of propagating.
        return {};
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x) {
            // Set modules become black (0) and unset ones white (255).
            line[x] = matrix.get(x, y) ? 0 : 255;
        }
    }
    // zxing's matrix need not match the requested size, so it is scaled to exactly size by size
    // when it differs.
    return image.width() == size && image.height() == size ? image : image.scaled(size, size);
}

const QRModule kTable{textOfImage, imageOfString};

} // namespace

} // namespace kits

QUELLARY_MODULE_TABLE(kits::kTable)
