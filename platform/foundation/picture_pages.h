#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace foundation {

// Pictures whose pixels lie in pages of their own, mapped for the picture alone and unmapped as its last
// copy goes. A thread's heap keeps what is freed on it for later, unless what lies free at its end
// passes a threshold that the largest blocks freed have raised: a large picture freed there would stay
// in the process long after its page went. A picture of fewer than kOwnPagesBytes lies on the heap, as
// any.
inline constexpr qsizetype kOwnPagesBytes = 256 * 1024;

// A picture of `size` and `format`, its pixels not set; a null picture where no memory is left.
[[nodiscard]] QImage pictureInOwnPages(const QSize& size, QImage::Format format);

// The part `rect` of `picture`, all of it without one, in a picture of its own pages, with its colour
// table and device pixel ratio.
[[nodiscard]] QImage copiedToOwnPages(const QImage& picture, const QRect& rect = {});

} // namespace foundation
