#pragma once

#include "platform/kits/sharing/share_content.h"

// The result of the share sheet on the goods and activity pages, written to the log only: a
// success, or a failure with the kit's error code and description.
void logShareResult(kits::ShareResponseState state, const kits::ShareError& error);
