/*
 * Loads bundled images by name and draws pixmaps stretched over rectangles without scaling them
 * again on every frame. imageNamed searches the image resource folder, renders SVGs at the
 * screen's pixel ratio and caches what it finds. Both drawImageScaledOnce overloads go through
 * drawScaled. Under a plain translation, drawScaled works out the device pixels the target covers
 * and asks a callback for a copy at exactly that size. One callback keeps that copy in the shared
 * pixmap cache, keyed by picture and size; the other keeps it in the caller's ScaledCopy.
 */
#include "platform/ui/controls/image.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <functional>

namespace ui {

namespace {

const QString kImageFolder = QStringLiteral(":/images/");

// Renders at the default size times the pixel ratio, then tags the pixmap with that ratio so its
// size in points stays the default. At ratio 2, a 24×24 SVG becomes 48×48 pixels but still 24×24
// points. Without an application the ratio is 1, and an unreadable file gives a null pixmap.
QPixmap renderSvg(const QString& path) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(renderer.defaultSize() * ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

QPixmap loadImage(const QString& path) {
    // Only a lower-case .svg ending goes to the SVG renderer; everything else is left to QPixmap's
    // own loaders.
    if (path.endsWith(QLatin1String(".svg"))) {
        return renderSvg(path);
    }
    return QPixmap(path);
}

bool isAtPixels(const QPixmap& image, const QSize& pixels, qreal ratio) {
    return image.size() == pixels && image.devicePixelRatio() == ratio;
}

QPixmap scaled(const QPixmap& image, const QSize& pixels, qreal ratio) {
    // The aspect ratio is ignored because `pixels` already has the shape of the area being drawn.
    QPixmap copy = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    copy.setDevicePixelRatio(ratio);
    return copy;
}

// `image` at `pixels`, scaled once per picture and size; shared by every view, so that a reused cell
// showing a picture seen before does not scale it again.
QPixmap scaledToPixels(const QPixmap& image, qint64 imageKey, const QSize& pixels, qreal ratio) {
    if (isAtPixels(image, pixels, ratio)) {
        return image;
    }
    // The key joins picture, pixel size and ratio, so each size of a picture is cached on its own:
    // picture 42 at 100×50 pixels and ratio 2 is stored as scaled/42/100x50@2.
    const QString key = QStringLiteral("scaled/%1/%2x%3@%4")
                            .arg(imageKey)
                            .arg(pixels.width())
                            .arg(pixels.height())
                            .arg(ratio);
    QPixmap copy;
    if (!QPixmapCache::find(key, &copy)) {
        copy = scaled(image, pixels, ratio);
        QPixmapCache::insert(key, copy);
    }
    return copy;
}

// Draws `image` over `target`: under a plain translation the copy `atPixels` gives of it at the
// whole pixels it covers, else scaled as it is drawn.
void drawScaled(QPainter& painter, const QRectF& target, const QPixmap& image,
                const std::function<QPixmap(const QSize& pixels, qreal ratio)>& atPixels) {
    const QTransform& transform = painter.transform();
    // Scaling, rotation or shear leave no fixed pixel grid to match, so the pixmap is scaled as it
    // is drawn, on every call. Save and restore keep the smooth hint from staying on the painter.
    if (transform.type() > QTransform::TxTranslate) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, image, image.rect());
        painter.restore();
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRectF logical = transform.mapRect(target);
    // Each edge is rounded to device pixels on its own, so the size is the pixels actually
    // covered. At ratio 2, a target from x 10.25 to 60.25 runs from pixel 21 to 121: 100 pixels
    // wide, drawn at 10.5 points.
    const QPoint origin(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
    const QSize pixels(qRound(logical.right() * ratio) - origin.x(),
                       qRound(logical.bottom() * ratio) - origin.y());
    // A target covering less than a pixel rounds to an empty size and draws nothing.
    if (!pixels.isEmpty()) {
        // The translation is subtracted because the painter adds it back when drawing.
        painter.drawPixmap(QPointF(origin) / ratio - QPointF(transform.dx(), transform.dy()),
                           atPixels(pixels, ratio));
    }
}

} // namespace

QString pathForResourceOfType(const QString& name, const QString& type) {
    const QString path = kImageFolder + name + QLatin1Char('.') + type;
    return QFileInfo::exists(path) ? path : QString();
}

QPixmap imageNamed(const QString& name) {
    if (name.isEmpty()) {
        return {};
    }
    QPixmap cached;
    // Found images are cached under their resource path, but missing ones are not, so every lookup
    // of a missing name searches again.
    if (QPixmapCache::find(kImageFolder + name, &cached)) {
        return cached;
    }
    const QString direct = kImageFolder + name;
    QPixmap image;
    // A name that has its own suffix is tried as given first. Failing that, png, svg and gif are
    // tried in turn, stopping at the first that loads.
    if (!QFileInfo(name).suffix().isEmpty() && QFileInfo::exists(direct)) {
        image = loadImage(direct);
    }
    for (const char* type : {"png", "svg", "gif"}) {
        if (!image.isNull()) {
            break;
        }
        const QString path = pathForResourceOfType(name, QLatin1String(type));
        if (!path.isEmpty()) {
            image = loadImage(path);
        }
    }
    if (!image.isNull()) {
        QPixmapCache::insert(kImageFolder + name, image);
    }
    return image;
}

QSizeF imageSize(const QPixmap& image) {
    return image.isNull() ? QSizeF() : image.deviceIndependentSize();
}

void drawImageScaledOnce(QPainter& painter, const QRectF& target, const QPixmap& image, qint64 imageKey) {
    drawScaled(painter, target, image, [&](const QSize& pixels, qreal ratio) {
        return scaledToPixels(image, imageKey, pixels, ratio);
    });
}

void drawImageScaledOnce(QPainter& painter, const QRectF& target, const QPixmap& image, ScaledCopy& copy) {
    drawScaled(painter, target, image, [&](const QSize& pixels, qreal ratio) {
        if (isAtPixels(image, pixels, ratio)) {
            return image;
        }
        // The copy is remade when the picture changes or is wanted at another size, so drawing one
        // picture at two sizes alternately scales it on each switch.
        if (copy.sourceKey != image.cacheKey() || !isAtPixels(copy.pixmap, pixels, ratio)) {
            copy = {image.cacheKey(), scaled(image, pixels, ratio)};
        }
        return copy.pixmap;
    });
}

} // namespace ui
