#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace kits {

// The QR module's table (module.h): zxing's encoder and decoder.
struct QRModule {
    std::optional<QString> (*textOfImage)(const QImage& image);
    QImage (*imageOfString)(const QString& text, int size);
};

} // namespace kits
