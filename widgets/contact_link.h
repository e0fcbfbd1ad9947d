#pragma once

#include <QString>

// Opens a phone, mail or web link with the desktop's handler. When this computer cannot open it
// (no handler, or a link that is not allowed), the user is told so in a "提示" alert, with the
// number or address to use elsewhere.
void openContactLink(const QString& link);
