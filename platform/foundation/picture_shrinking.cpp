/*
 * Scales pictures smoothly and puts the result in pages of its own through copiedToOwnPages. A
 * picture whose format does not shrink right is first drawn into a 32-bit colour picture in own
 * pages, and that picture is scaled instead.
 */
#include "platform/foundation/picture_shrinking.h"

#include "platform/foundation/picture_pages.h"

#include <QPainter>

namespace foundation {

bool shrinksRightInItsFormat(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_RGBX64:
        return true;
    default:
        return false;
    }
}

QImage shrunkPicture(const QImage& picture, const QSize& size) {
    if (picture.isNull()) {
        return picture;
    }
    if (shrinksRightInItsFormat(picture.format())) {
        return copiedToOwnPages(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // Premultiplied ARGB keeps any transparency, while RGB32 serves an opaque picture.
    QImage colour =
        pictureInOwnPages(picture.size(), picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                    : QImage::Format_RGB32);
    if (colour.isNull()) {
        return colour;
    }
    QPainter painter(&colour);
    // Source mode copies the pixels, alpha included, instead of blending them over the unset
    // pixels of the new picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture);
    painter.end();
    return copiedToOwnPages(colour.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace foundation
