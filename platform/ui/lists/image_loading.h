#pragma once

#include <QPixmap>
#include <QUrl>

namespace ui {

class ImageView;

// URL images for image views, through the shared image loader. A new load on a view replaces the one
// still running there, so a reused cell always ends with its last URL's picture. Until the picture
// arrives, and for good when there is none (no URL, no reply, a refused reply, a body that is no
// image), the view shows the placeholder, or without one its own picture (the one it was created
// with): never a picture a load showed before. The picture is decoded at the size the view draws it
// (its bounds in device pixels, as its content mode fills them); a view without a size yet loads
// once it has one.
void setImageWithURL(ImageView* imageView, const QUrl& url);
// Shows `placeholder` at once, then the loaded image.
void setImageWithURLPlaceholderImage(ImageView* imageView, const QUrl& url, const QPixmap& placeholder);
// Drops the view's URL, and its load if one is running.
void cancelImageLoad(ImageView* imageView);

} // namespace ui
