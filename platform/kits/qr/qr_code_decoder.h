#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace kits {

// Finds a QR code in a picture. Safe on any thread.
class QRCodeDecoder {
public:
    [[nodiscard]] static std::optional<QString> textOfImage(const QImage& image);
};

} // namespace kits
