#include "platform/kits/qr/qr_code_encoder.h"

#include <BitMatrix.h>
#include <MultiFormatWriter.h>
#include <stdexcept>

namespace kits {

namespace {

// zxing's QR writer maps levels 1-2 to L, 3-4 to M, 5-6 to Q, 7-8 to H.
constexpr int kEccLevelL = 1;
constexpr int kQuietZoneModules = 4;

} // namespace

QImage QRCodeEncoder::imageOfString(const QString& text, int size) {
    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .setEccLevel(kEccLevelL)
                     .setMargin(kQuietZoneModules)
                     .encode(text.toStdWString(), size, size);
    } catch (const std::exception&) {
        return {};
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x) {
            line[x] = matrix.get(x, y) ? 0 : 255;
        }
    }
    return image.width() == size && image.height() == size ? image : image.scaled(size, size);
}

} // namespace kits
