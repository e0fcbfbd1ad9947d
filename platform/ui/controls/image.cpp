#include "platform/ui/controls/image.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace ui {

namespace {

const QString kImageFolder = QStringLiteral(":/images/");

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
    if (path.endsWith(QLatin1String(".svg"))) {
        return renderSvg(path);
    }
    return QPixmap(path);
}

// `image` at `pixels`, scaled once per picture and size; shared by every view, so that a reused cell
// showing a picture seen before does not scale it again.
QPixmap scaledToPixels(const QPixmap& image, qint64 imageKey, const QSize& pixels, qreal ratio) {
    if (image.size() == pixels && image.devicePixelRatio() == ratio) {
        return image;
    }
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
    if (QPixmapCache::find(kImageFolder + name, &cached)) {
        return cached;
    }
    const QString direct = kImageFolder + name;
    QPixmap image;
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
    const QTransform& transform = painter.transform();
    if (transform.type() > QTransform::TxTranslate) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, image, image.rect());
        painter.restore();
        return;
    }
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QRectF logical = transform.mapRect(target);
    const QPoint origin(qRound(logical.x() * ratio), qRound(logical.y() * ratio));
    const QSize pixels(qRound(logical.right() * ratio) - origin.x(),
                       qRound(logical.bottom() * ratio) - origin.y());
    if (!pixels.isEmpty()) {
        painter.drawPixmap(QPointF(origin) / ratio - QPointF(transform.dx(), transform.dy()),
                           scaledToPixels(image, imageKey, pixels, ratio));
    }
}

} // namespace ui
