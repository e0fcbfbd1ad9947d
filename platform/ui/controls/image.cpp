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

} // namespace ui
