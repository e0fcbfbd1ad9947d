#pragma once

#include <QImage>
#include <QString>

namespace kits {

// QR codes of UTF-8 text at error-correction level L, the version chosen by the encoder,
// drawn black on white in a square image.
class QRCodeEncoder {
public:
    static constexpr int kImageSize = 200;

    // A null image when the text does not fit in any version.
    [[nodiscard]] static QImage imageOfString(const QString& text, int size = kImageSize);
};

} // namespace kits
