/*
 * Shows a still picture, a placeholder or an animation's frames, placed by a content mode. A still
 * picture carries a source key that drawRect hands to drawImageScaledOnce, so pixmaps made from
 * one decoded image share scaled copies. A playing frame is drawn under its own key. The intrinsic
 * size follows the still picture, or else the animation's current frame.
 */
#include "platform/ui/controls/image_view.h"

#include "platform/ui/controls/image.h"

#include <QMovie>
#include <QPainter>

namespace ui {

QRectF imageRectForContentMode(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode) {
    // An empty image size places nothing and gives a null rectangle.
    if (imageSize.isEmpty()) {
        return {};
    }
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Fit scales until the image touches the bounds, Fill until it covers them. A 100×50 image
        // in 200×200 bounds becomes 200×100 with its top at 50 under Fit, or 400×200 with its left
        // at -100 under Fill.
        const QSizeF scaled = imageSize.scaled(bounds.size(), mode == ContentMode::ScaleAspectFit
                                                                  ? Qt::KeepAspectRatio
                                                                  : Qt::KeepAspectRatioByExpanding);
        QRectF rect(QPointF(), scaled);
        rect.moveCenter(bounds.center());
        return rect;
    }
    case ContentMode::Center: {
        QRectF rect(QPointF(), imageSize);
        rect.moveCenter(bounds.center());
        return rect;
    }
    case ContentMode::TopLeft:
        return {bounds.topLeft(), imageSize};
    }
    return bounds;
}

ImageView::ImageView(const QRectF& frame)
    : View(frame) {
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QPixmap& image)
    : ImageView(QRectF(QPointF(), imageSize(image))) {
    setImage(image);
}

ImageView::~ImageView() = default;

void ImageView::setImage(const QPixmap& image) {
    // Kept apart from what is shown, so showPlaceholderImage with a null placeholder can return to
    // it.
    _ownImage = image;
    setImage(image, image.cacheKey());
}

void ImageView::showPlaceholderImage(const QPixmap& placeholder) {
    const QPixmap& shown = placeholder.isNull() ? _ownImage : placeholder;
    setImage(shown, shown.cacheKey());
}

void ImageView::setDecodedImage(const QImage& image) {
    // Keyed by the QImage rather than by the new pixmap, so every view given the same decoded
    // image finds the same scaled copies.
    setImage(QPixmap::fromImage(image), image.cacheKey());
}

void ImageView::setImage(const QPixmap& image, qint64 sourceKey) {
    // Layout is redone only when the size in points changes; a new picture of the same size is
    // only repainted.
    const bool sizeChanged = imageSize(image) != imageSize(_image);
    _image = image;
    _sourceKey = sourceKey;
    if (sizeChanged) {
        invalidateIntrinsicContentSize();
    }
    update();
}

void ImageView::setContentMode(ContentMode mode) {
    _contentMode = mode;
    update();
}

bool ImageView::setAnimationFile(const QString& path) {
    auto movie = std::make_unique<QMovie>(path);
    if (!movie->isValid()) {
        return false;
    }
    // Frames stay cached once decoded, so later loops need not decode them again. Jumping to frame
    // 0 gives a current frame for the intrinsic size and for display before playing starts.
    movie->setCacheMode(QMovie::CacheAll);
    connect(movie.get(), &QMovie::frameChanged, this, [this] { update(); });
    _movie = std::move(movie);
    _movie->jumpToFrame(0);
    invalidateIntrinsicContentSize();
    update();
    return true;
}

void ImageView::startAnimating() {
    if (_movie && _movie->state() != QMovie::Running) {
        _movie->start();
    }
}

void ImageView::stopAnimating() {
    if (_movie && _movie->state() != QMovie::NotRunning) {
        _movie->stop();
        update();
    }
}

bool ImageView::isAnimating() const {
    return _movie && _movie->state() == QMovie::Running;
}

QPixmap ImageView::shownImage() const {
    // While the animation is not running, the still image wins; when there is none, the movie's
    // current frame stands in.
    if (isAnimating() || (_movie && _image.isNull())) {
        return _movie->currentPixmap();
    }
    return _image;
}

QSizeF ImageView::intrinsicContentSize() const {
    const QPixmap image = _image.isNull() && _movie ? _movie->currentPixmap() : _image;
    if (image.isNull()) {
        return {kNoIntrinsicMetric, kNoIntrinsicMetric};
    }
    return imageSize(image);
}

void ImageView::drawRect(QPainter& painter, const QRectF& rect) {
    View::drawRect(painter, rect);
    const QPixmap image = shownImage();
    if (image.isNull()) {
        return;
    }
    // A GIF's frame is its own picture; the still image is known by what it was made from.
    const qint64 imageKey = image.cacheKey() == _image.cacheKey() ? _sourceKey : image.cacheKey();
    drawImageScaledOnce(painter, imageRectForContentMode(imageSize(image), bounds(), _contentMode), image,
                        imageKey);
}

} // namespace ui
