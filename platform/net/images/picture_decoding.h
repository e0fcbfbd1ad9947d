#pragma once

#include "platform/net/images/image_target.h"

#include <QByteArray>
#include <QImage>

namespace net {

// The picture's own size in pixels, as its header gives it; an invalid size when the bytes are no
// picture Qt can read.
[[nodiscard]] QSize pictureSize(const QByteArray& bytes);

// The picture in `bytes` decoded for `target`: at most the pixels the target's box shows of it, and at
// most `maximumBytes`. A picture that would take more is decoded smaller, keeping its
// shape, with its device pixel ratio lowered to match: it is drawn at the same size, shrunk. A null
// image when the bytes are no picture.
[[nodiscard]] QImage decodedPicture(const QByteArray& bytes, const ImageTarget& target, qint64 maximumBytes);

} // namespace net
