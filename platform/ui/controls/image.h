#pragma once

#include <QPixmap>
#include <QString>

namespace ui {

// Named images live in the resources under ":/images/NAME" as .png, .svg or .gif (first frame).
// A missing image is a null pixmap. The pixmap's device-independent size is its size in points.
[[nodiscard]] QPixmap imageNamed(const QString& name);

// The resource path of NAME.TYPE among the bundled images ("handshake", "gif"), or an empty
// text when there is none.
[[nodiscard]] QString pathForResourceOfType(const QString& name, const QString& type);

// The image's size in points.
[[nodiscard]] QSizeF imageSize(const QPixmap& image);

} // namespace ui
