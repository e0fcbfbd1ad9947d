#pragma once

#include <QPixmap>
#include <QString>

class QPainter;

namespace ui {

// Named images live in the resources under ":/images/NAME" as .png, .svg or .gif (first frame).
// A missing image is a null pixmap. The pixmap's device-independent size is its size in points.
[[nodiscard]] QPixmap imageNamed(const QString& name);

// The resource path of NAME.TYPE among the bundled images ("handshake", "gif"), or an empty
// text when there is none.
[[nodiscard]] QString pathForResourceOfType(const QString& name, const QString& type);

// The image's size in points.
[[nodiscard]] QSizeF imageSize(const QPixmap& image);

// Draws `image` (known by `imageKey`: the same picture, the same key) stretched over `target`.
// Scaling smoothly on every frame is most of what a scrolled list of pictures costs, so under a
// plain translation the picture is scaled once to the whole pixels it covers, kept in the pixmap
// cache for every view that shows it at that size, and copied.
void drawImageScaledOnce(QPainter& painter, const QRectF& target, const QPixmap& image, qint64 imageKey);

// The scaled copy a view keeps of a picture of its own, such as a background made of a colour for
// it: such pictures are new to each view, and in the shared cache they would only push out the
// pictures views share.
struct ScaledCopy {
    qint64 sourceKey = 0;
    QPixmap pixmap;
};

// Draws `image` as above, keeping its scaled copy in `copy` instead of the shared cache.
void drawImageScaledOnce(QPainter& painter, const QRectF& target, const QPixmap& image, ScaledCopy& copy);

} // namespace ui
