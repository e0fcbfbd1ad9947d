/*
 * Forwards to the "qr" module's imageOfString; without that module, the result is a null image.
 */
#include "platform/kits/qr/qr_code_encoder.h"

#include "platform/kits/core/module.h"
#include "platform/kits/qr/qr_module.h"

namespace kits {

QImage QRCodeEncoder::imageOfString(const QString& text, int size) {
    const auto* qr = module<QRModule>("qr");
    return qr ? qr->imageOfString(text, size) : QImage();
}

} // namespace kits
