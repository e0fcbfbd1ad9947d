/*
 * Writes one log line per share result: a fixed line on success, or a line carrying the error code
 * and description on failure.
 */
#include "widgets/share_result_log.h"

#include "platform/foundation/log.h"

namespace {
constexpr auto kShareSucceeded = "TEXT_ShARE_SUC";
constexpr auto kShareFailed = "TEXT_ShARE_FAI %1 %2";
} // namespace

void logShareResult(kits::ShareResponseState state, const kits::ShareError& error) {
    // States other than Success and Fail log nothing.
    if (state == kits::ShareResponseState::Success) {
        foundation::log(QLatin1String(kShareSucceeded));
    } else if (state == kits::ShareResponseState::Fail) {
        foundation::log(QString::fromLatin1(kShareFailed).arg(error.code).arg(error.description));
    }
}
