#include "platform/kits/qr/qr_code_decoder.h"

// zxing 1.4 answers text as UTF-8 only with this set.
#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

namespace kits {

std::optional<QString> QRCodeDecoder::textOfImage(const QImage& image) {
    if (image.isNull()) {
        return std::nullopt;
    }
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(grey.bytesPerLine()));
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid()) {
        return std::nullopt;
    }
    return QString::fromStdString(result.text());
}

} // namespace kits
