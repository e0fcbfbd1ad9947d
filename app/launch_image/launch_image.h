#pragma once

#include <QImage>

// The launch image, compiled into the program as pixels: reading it loads no plugin and decodes
// nothing. The image shares the program's read-only data.
[[nodiscard]] QImage launchImage();
