#pragma once

#include "platform/net/images/image_target.h"

#include <QByteArray>
#include <QImage>

namespace net {

// What Qt's decoder may take for one picture, judged from what the file claims before it allocates
// anything: the bytes it holds at once, and the pixels it passes through (its time). A picture that
// claims more is not decoded.
inline constexpr qint64 kMaximumDecoderBytes = 96 * 1024 * 1024;
inline constexpr qint64 kMaximumDecoderPixels = 64 * 1024 * 1024;

// The picture's own size in pixels, as its header gives it, read without decoding it; an invalid size
// when the bytes are no picture the app reads or the picture claims more than it may take to decode.
// `bytes` may be the start of the file only: `complete` tells whether they hold the header whole.
[[nodiscard]] QSize pictureSize(const QByteArray& bytes, bool* complete = nullptr);

// The picture in `bytes` decoded for `target`: at most the pixels the target's box shows of it, and at
// most `maximumBytes`. A picture that would take more is decoded smaller, keeping its
// shape, with its device pixel ratio lowered to match: it is drawn at the same size, shrunk. A band of
// the box is decoded at the size the box is drawn. A null image when the bytes are no picture, or when
// the picture claims more than it may take to decode. A large picture lies in pages of its own, as does
// the whole of one read whole before it is cut or shrunk (see picture_pages.h).
[[nodiscard]] QImage decodedPicture(const QByteArray& bytes, const ImageTarget& target, qint64 maximumBytes);

} // namespace net
