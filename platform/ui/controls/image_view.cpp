#include "platform/ui/controls/image_view.h"

#include "platform/ui/controls/image.h"

#include <QMovie>
#include <QPainter>
#include <QPixmapCache>

namespace ui {

QRectF imageRectForContentMode(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode) {
    if (imageSize.isEmpty()) {
        return {};
    }
    switch (mode) {
    case ContentMode::ScaleToFill:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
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
    setImage(image, image.cacheKey());
}

void ImageView::setDecodedImage(const QImage& image) {
    setImage(QPixmap::fromImage(image), image.cacheKey());
}

void ImageView::setImage(const QPixmap& image, qint64 sourceKey) {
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
    const QRectF target = imageRectForContentMode(imageSize(image), bounds(), _contentMode);
    const QTransform& transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, image, image.rect());
        painter.restore();
        return;
    }
    // Scaling smoothly on every frame is most of what a scrolled list of pictures costs, so the
    // picture is scaled once to the whole pixels it covers and then copied.
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRectF logical = transform.mapRect(target);
    const QPoint origin(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
    const QSize pixels(qRound(logical.right() * ratio) - origin.x(),
                       qRound(logical.bottom() * ratio) - origin.y());
    if (!pixels.isEmpty()) {
        // A GIF's frame is its own picture; the still image is known by what it was made from.
        const qint64 imageKey = image.cacheKey() == _image.cacheKey() ? _sourceKey : image.cacheKey();
        painter.drawPixmap(QPointF(origin) / ratio - QPointF(transform.dx(), transform.dy()),
                           scaledToPixels(image, imageKey, pixels, ratio));
    }
}

QPixmap ImageView::scaledToPixels(const QPixmap& image, qint64 imageKey, const QSize& pixels, qreal ratio) {
    if (image.size() == pixels && image.devicePixelRatio() == ratio) {
        return image;
    }
    // Shared by every view, so that a reused cell showing a picture seen before does not scale it again.
    const QString key = QStringLiteral("scaled/%1/%2x%3@%4")
                            .arg(imageKey)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio);
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        QPixmapCache::insert(key, scaled);
    }
    return scaled;
}

} // namespace ui
