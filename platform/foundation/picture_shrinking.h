#pragma once

#include <QImage>
#include <QSize>

namespace foundation {

// Qt shrinks a picture past half its size in the picture's own pixel format, which goes wrong for
// 1-bit pictures (noise), palettes (their transparency is lost) and 16-bit colour with alpha (the
// alpha counts twice). True for the formats that come out right.
[[nodiscard]] bool shrinksRightInItsFormat(QImage::Format format);

// `picture` smoothly scaled to `size`, by way of 8-bit colour where its own format would shrink wrongly;
// a large one in pages of its own (see picture_pages.h), as is the colour it goes by.
[[nodiscard]] QImage shrunkPicture(const QImage& picture, const QSize& size);

} // namespace foundation
