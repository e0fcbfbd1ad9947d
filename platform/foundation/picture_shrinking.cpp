#include "platform/foundation/picture_shrinking.h"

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
    if (picture.isNull() || shrinksRightInItsFormat(picture.format())) {
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage colour = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return colour.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace foundation
