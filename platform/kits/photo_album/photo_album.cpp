/*
 * Saves an image as a new PNG in the Pictures folder, synchronously on the calling thread. It then
 * hands the image and either an empty string or a description of the failure to the completion on
 * the main thread.
 */
#include "platform/kits/photo_album/photo_album.h"

#include "platform/foundation/dispatch.h"
#include "platform/kits/core/call_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace kits {

namespace {

QString saveAsNewFile(const QImage& image) {
    if (image.isNull()) {
        return QStringLiteral("图片为空");
    }
    const QString folder = PhotoAlbum::folder();
    if (!QDir().mkpath(folder)) {
        return QStringLiteral("无法创建图片文件夹");
    }
    const QString stem =
        QStringLiteral("Quellary-%1").arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss"));
    QString path = QDir(folder).filePath(stem + QStringLiteral(".png"));
    // A name that is already taken gets a counter. A second save in the same second becomes
    // stem-2.png, a third stem-3.png, so no existing file is overwritten.
    for (int n = 2; QFile::exists(path); ++n) {
        path = QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(stem).arg(n));
    }
    if (!image.save(path, "PNG")) {
        return QStringLiteral("无法保存图片");
    }
    return {};
}

} // namespace

QString PhotoAlbum::folder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Falls back to Pictures under the home folder when Qt reports no Pictures location.
    return pictures.isEmpty() ? QDir::home().filePath(QStringLiteral("Pictures")) : pictures;
}

void PhotoAlbum::writeImageToSavedPhotosAlbum(const QImage& image, Completion completion) {
    CallRecorder::shared().record("photoAlbum", "writeImageToSavedPhotosAlbum", {image.size()});
    const QString error = saveAsNewFile(image);
    foundation::dispatchMain([image, error, completion = std::move(completion)] {
        if (completion) {
            completion(image, error);
        }
    });
}

} // namespace kits
