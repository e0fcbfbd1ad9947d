/*
 * Forwards to the "qr" module's textOfImage; without that module, the answer is no text.
 */
#include "platform/kits/qr/qr_code_decoder.h"

#include "platform/kits/core/module.h"
#include "platform/kits/qr/qr_module.h"

namespace kits {

std::optional<QString> QRCodeDecoder::textOfImage(const QImage& image) {
    const auto* qr = module<QRModule>("qr");
    return qr ? qr->textOfImage(image) : std::nullopt;
}

} // namespace kits
